#pragma once
// The pool of touch markers: each touch that tries an interaction takes a free marker, coloured dark on
// light scenes and light on black ones, and places it where the finger landed. Ten markers are made up
// front and the pool grows one at a time to twenty; a marker comes back when its fade-out ends.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

class CursorInputController;

class CursorInputPoolController : public engine::Component {
public:
    static engine::Ref<CursorInputPoolController> Instance;

    bool isItTheChosenOne = false;
    std::vector<engine::Ref<CursorInputController>> cursorInputPool;
    // Resource path of the marker template (it carries a CursorInputController).
    std::string cursorInputTemplate;
    unsigned int minAmountToPool = 10;
    unsigned int maxAmountToPool = 20;
    engine::Color darkColor{0, 0, 0, 1};
    engine::Color lightColor{1, 1, 1, 1};
    engine::Ref<CursorInputController> currentCursorInput;
    engine::Vector3 size{};

    void Awake() override;
    void OnDestroy() override;

    void ShowCursorInput(engine::Vector3 position, bool isInputCorrect);
    void ShowCursorInputWithDot(engine::Vector3 position, bool isInputCorrect);
    void UpdateCursorInput(engine::Vector3 position);
    void StopCursorInput();
    CursorInputController* GetPooledObject();
    // The new marker, or null when the template could not be cloned.
    CursorInputController* CreateObjectForPool();
    void UpdateObjectColor(int id);
    void SetSize();

private:
    CursorInputController* place(engine::Vector3 position);
};
