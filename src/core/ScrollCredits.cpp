/*
 * Slides its own object upwards each frame and, once the scroll view reports that the end is
 * reached, switches on the end object.
 */
#include "core/ScrollCredits.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/ScrollRect.h"

void ScrollCredits::Update() {
    engine::ui::ScrollRect* view = scrollRect.get();
    if (!view) return;
    if (view->verticalNormalizedPosition() >= 0.01f) {
        // Scaling by the frame time keeps the pace even: 60 units per second over a 1/30 s frame
        // moves 2 units.
        transform().Translate({0, scrollSpeed * engine().time().deltaTime(), 0});
    } else if (engine::SceneObject* end = showEndOfScroll.get(); end && !end->activeSelf()) {
        end->SetActive(true);
    }
}

VELUN_REGISTER_TYPE(ScrollCredits, engine::Component) {
    type.field("scrollRect", &ScrollCredits::scrollRect)
        .field("scrollSpeed", &ScrollCredits::scrollSpeed)
        .field("showEndOfScroll", &ScrollCredits::showEndOfScroll);
}
