#pragma once
// The concentric disk puzzle: its children are the disks. Each released disk reports the slot it rests in;
// when every disk rests in the same slot the puzzle is solved, the disks are welded to the first one, turn
// back together to the puzzle's own angle with a swelling and easing speed, and the plain event "DiskPC"
// tells the hosting stage.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <string>
#include <vector>

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class DiskPuzzleController : public engine::Component {
public:
    static engine::Ref<DiskPuzzleController> Instance;

    bool win = false;
    std::vector<engine::Ref<engine::SceneObject>> disks; // the children, in child order, at creation
    std::vector<int> slot;
    float rotationVelocity = 9;
    float offsetReduceVelocity = 3;
    float offset = 0.05f;
    std::string music_mundoBlanco;
    std::string sfx_diskStop;

    void Awake() override;
    void OnDestroy() override;

    void Init_Disks();
    void CheckPuzzleState(int currentSlot, int id);
    void PuzzleCompleted();
    void SFX_Win();
    engine::Routine Rotate();

    // A disk's starting slot; an id the puzzle has no disk for is logged and left out.
    void RecordSlot(int currentSlot, int id, const std::string& diskName);
    // Disk 0's angle measured from the puzzle's own rotation, in [0, 360): the final turn's one reference.
    float FirstDiskAngle() const;
    bool Completed() const { return completed; }

private:
    engine::Transform* disk(int k) const;
    bool validId(int id) const { return id >= 0 && id < static_cast<int>(slot.size()); }

    std::vector<bool> isDisk; // children that carry no disk do not hold the win back
    bool completed = false;
    engine::Routine turning;
};
