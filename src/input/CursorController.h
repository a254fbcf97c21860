#pragma once
// The cursor holder: carries the game-wide flag that says whether the scene behind the play area is black
// (the touch markers and the loading text take their colour from it), plays the small sounds that mark
// interaction being allowed and disallowed, hides the system pointer and owns the world point that follows
// the finger on an interactable (`cursorHit`).
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class Animator;
class SceneObject;
} // namespace engine

class CursorController : public engine::Component {
public:
    static engine::Ref<CursorController> Instance;

    bool isAnimActive = false;
    bool showCursor = true;
    bool isBackgroundBlack = false;
    engine::AudioEventPath sfx_click_appear;
    engine::AudioEventPath sfx_click_disappear;
    engine::Ref<engine::SceneObject> cursorHit;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SetIsBlackBackgroundParameter(bool value);
    void StartDesactivated();
    void Activate();
    void Desactivate();
    void ActivateInMenu();
    void DeactivateInMenu();
    void StartShowing();
    void StopShowing();

    engine::Animator* Anim() const;

private:
    bool underTouch() const;
    void playOneShot(const std::string& path);

    engine::Ref<engine::Animator> anim;
};
