#pragma once
// Base of everything the player can touch in a stage: the input controller drives it through press, hold and
// release, and the kind decides what the gesture means. The base press relays a click to the object
// controller beside it and can raise the object's "Begin" event.
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace engine {
class Animator;
}
class ObjectController;

class InteractableController : public engine::Component {
public:
    bool isEventKey_Begin = false;
    bool canInteract = true;
    bool stopFailIntertia = true;
    bool stopInteractingWhenInputIsUp = false;
    std::string obj_name;

    void Awake() override;

    virtual void Input_Down();
    virtual void Input_Down(engine::Vector3 initialPosition);
    virtual void Input_Held(engine::Vector3 currentPosition);
    virtual void Input_Up();
    virtual bool Inertia();

    void Input_Held() {}
    void AddInertiaToList();
    void SetInteractToFalse();
    void AnimationBackwards_ICAppear(int id_state);
    void AnimationBackwards_ICDisappear(int id_state);
    void ChangeCursorFeedbackColor();

    bool Interacting() const { return interacting; }
    void Interacting(bool value);
    engine::Animator* Anim() const;
    ::ObjectController* ObjectController() const;
    const std::string& InteractionParameter() const { return interactionParameter; }
    void InteractionParameter(std::string name) { interactionParameter = std::move(name); }

protected:
    bool interacting = false;
    std::string interactionParameter = "Interact";
    engine::Ref<engine::Animator> anim;
    engine::Ref<::ObjectController> objectController;
};
