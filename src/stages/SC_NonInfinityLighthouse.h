#pragma once
// The lighthouse stage: the player pans along the tower and enters one of its lit windows, which opens the
// next rotation puzzle. Coming back after a won puzzle, the sky shows one more constellation and the
// windows already used stay dark.
#include "core/StageBaseController.h"
#include "core/StringFast.h"
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CinematicDirector;
class SceneObject;
class VirtualCamera;
} // namespace engine
class WindowPuzzlesController;

class SC_NonInfinityLighthouse : public StageBaseController {
public:
    std::vector<engine::Ref<OC_GroupElement>> windows;
    engine::Ref<engine::CinematicDirector> director_begin;
    engine::Ref<engine::CinematicDirector> director_beginLevel;
    engine::Ref<engine::VirtualCamera> vcam_zoomWindow;
    engine::Ref<engine::VirtualCamera> vcam_Tower;
    std::vector<engine::Ref<engine::SceneObject>> contelations;
    std::vector<engine::Ref<engine::SceneObject>> contelations_idle;
    engine::Ref<OC_GroupElement> oc;
    engine::AudioEventPath windowEnterSFX;
    engine::AudioEventPath sfx_ronsocoWalking2;
    engine::AudioEventPath sfx_ronsocoWalking3;
    StringFast nextLevel{32};

    void Start() override;
    void Click_GroupElementAction(OC_GroupElement* oc_object) override;

    void Init_SubStage_Begin_FirstTime();
    void Init_SubStage_Begin_OtherTime();
    void Trigger_SXF_RonsocoWalk2();
    void Trigger_SXF_RonsocoWalk3();
    void Delete_SubStage_Begin();
    void Init_SubStage_NonInfLighthouse();
    void AllowInput();
    void ShowConstelation();
    void CloseWindows();
    void BeginPuzzleLevel();
    void Delete_SubStage_NonInfLighthouse();

    // The puzzle scene a window opens at the record's present level: "RotationPuzzle2.1".
    std::string PuzzleSceneFor(const OC_GroupElement& window) const;

private:
    int level() const;
    void closeWindowsWithoutPuzzle();
    void playOneShot(const std::string& path);
};
