/*
 * Passes a 3D collider's entry on to the current stage when its tag matches coll_tag; other
 * entries, and those without a stage, are dropped.
 */
#include "input/OC_Trigger3DCollider.h"

#include "core/StageBaseController.h"
#include "platform/data/Registry.h"
#include "platform/physics/Collider3D.h"

void OC_Trigger3DCollider::OnTriggerEnter(engine::Collider3D& other) {
    if (!other.gameObject().CompareTag(coll_tag)) return;
    if (StageBaseController* stage = StageBaseController::Instance.get())
        stage->TriggerCollider3DAction(this, &other);
}

VELUN_REGISTER_TYPE(OC_Trigger3DCollider, engine::Component) {
    type.field("coll_tag", &OC_Trigger3DCollider::coll_tag);
}
