#pragma once
// The lighthouse's progress across scenes: whether the window stage has started before, which rotation
// puzzle comes next, the windows already entered, the constellations already shown and where the tower
// camera stood. It lives on a root of the lighthouse scene and survives every load until the last puzzle
// is won.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <vector>

class WindowPuzzlesController : public engine::Component {
public:
    static engine::Ref<WindowPuzzlesController> Instance;

    bool firtTimeStarted = true;
    int currentDificultyLevel = 1;
    std::vector<int> openedWindows;
    std::vector<int> triggeredConstelations;
    engine::Vector3 vcam_pos{};
    bool startAppearedOnce = false;

    void Awake() override;
    void OnDestroy() override;
};
