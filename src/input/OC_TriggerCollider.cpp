#include "input/OC_TriggerCollider.h"

#include "core/StageBaseController.h"
#include "input/BladeTrailController.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider2D.h"

void OC_TriggerCollider::OnTriggerEnter2D(engine::Collider2D& other) {
    // A segment already cut this frame is not cut again by a second contact before it goes.
    if (gameObject().destroyPending() || !other.gameObject().CompareTag(coll_tag)) return;
    // The blade meets a thing once per stroke, whichever of the two carries this trigger.
    if (BladeTrailController* blade = GetComponent<BladeTrailController>()) {
        if (!blade->FirstContactThisStroke(other.gameObject())) return;
    } else if (BladeTrailController* blade = other.GetComponent<BladeTrailController>()) {
        if (!blade->FirstContactThisStroke(gameObject())) return;
    }
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->TriggerEnterColliderAction(this, &other);
}

void OC_TriggerCollider::OnTriggerExit2D(engine::Collider2D& other) {
    if (!detectExit || !other.gameObject().CompareTag(coll_tag)) return;
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->TriggerExitColliderAction(this, &other);
}

VELUN_REGISTER_TYPE(OC_TriggerCollider, ObjectController) {
    type.field("coll_tag", &OC_TriggerCollider::coll_tag)
        .field("detectExit", &OC_TriggerCollider::detectExit);
}
