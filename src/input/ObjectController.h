#pragma once
// Base of the object controllers: each sits beside an interactable and relays its outcomes to the matching
// callback of the current stage, so one stage script handles all its objects in a few overrides.
#include "core/Direction.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
} // namespace engine
class InteractableController;

class ObjectController : public engine::Component {
public:
    int elementID = 0;
    bool activated = false;

    void Awake() override;

    virtual void DoAction();
    virtual void Click_DoAction();
    virtual void MultipleTaps_DoAction();
    virtual void Drag_Alert(Direction dir);
    virtual bool Drag_DoAction(engine::Collider2D* coll);
    virtual void Swipe_DoAction();
    virtual void Swipe_DoAction(Direction dir);
    virtual void Rotate_DoAction();

    void DestroyObject();
    void Activate() { activated = true; }
    void Desactivate() { activated = false; }

    engine::Collider2D* coll() const;
    engine::SpriteRenderer* spriteRenderer() const;
    InteractableController* ic() const;
    void ic(InteractableController* value);

protected:
    engine::Ref<engine::Collider2D> myCollider2d;
    engine::Ref<engine::SpriteRenderer> mySpriteRender;
    engine::Ref<InteractableController> myIC;
};
