#pragma once
// Operations that animation events call to steer the object's own animator, the animators of a list of
// other objects addressed by index, and the player's input. An index outside the list, or an empty slot,
// is one log line and does nothing.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
}

class AnimationController : public engine::Component {
public:
    engine::Ref<engine::Animator> anim;
    std::vector<engine::Ref<engine::SceneObject>> externalSceneObjects;

    void Start() override;

    void PlayAnimation(const std::string& animationName);
    void PlayAnimationBackwards();
    void StopAnimationBackwards();
    void StopAnimationBackwards_PlayOtherAnimation(const std::string& newAnimationToPlay);
    void BlockInputInteraction();
    void AllowInputInteraction();
    void SetBool_Animator(const std::string& parameterName, bool value);
    void SetBoolToTrue_Animator(const std::string& parameterName);
    void SetBoolToFalse_Animator(const std::string& parameterName);
    void SetTrigger_Animator(const std::string& parameterName);
    void Activate_SceneObject();
    void Desactivate_SceneObject();
    void Destroy_SceneObject();
    void Activate_ExternalSceneObject(int element_ID);
    void Desactivate_ExternalSceneObject(int element_ID);
    void DoExternalEvent_ExternalSceneObject(int element_ID);
    void StopExternalEvent_ExternalSceneObject(int element_ID);
    void StopInteraction_ExternalSceneObject(int element_ID);
    void DoAction_ExternalSceneObject(int element_ID);
    void ReturnToIdle_ExternalSceneObject(int element_ID);
    void PlayDisappearAnimation_ExternalSceneObject(int element_ID);
    void PlayDialogDisappearAnimation_ExternalSceneObject(int element_ID);

private:
    // The own animator, or null with a log line naming the operation.
    engine::Animator* own(const char* operation);
    engine::SceneObject* external(int id, const char* operation);
    engine::Animator* externalAnimator(int id, const char* operation);
};
