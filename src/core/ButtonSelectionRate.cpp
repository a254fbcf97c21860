/*
 * Swaps two panels when enabled: destroys one, switches the other on, then destroys this
 * component, so the swap runs once. Either panel may be missing.
 */
#include "core/ButtonSelectionRate.h"

#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

void ButtonSelectionRate::OnEnable() {
    if (panel_followUS) engine().world().Destroy(panel_followUS.get());
    if (engine::SceneObject* rate = panel_rateUs.get()) rate->SetActive(true);
    engine().world().Destroy(this);
}

VELUN_REGISTER_TYPE(ButtonSelectionRate, engine::Component) {
    type.field("panel_rateUs", &ButtonSelectionRate::panel_rateUs)
        .field("panel_followUS", &ButtonSelectionRate::panel_followUS);
}
