/*
 * Runs once on waking: sets the canvas's reference resolution, stacks the panels, starts the
 * scrolling and then disables itself. The layout reads each panel's height and places the next one
 * below the sum of those before it.
 */
#include "core/ResizeCanvas.h"

#include "core/ScrollCredits.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"

void ResizeCanvas::Awake() {
    if (engine::ui::CanvasScaler* scaler = canvasScaler.get()) scaler->referenceResolution = {1280, 720};
    ReConfigurateAccordingToPublisher(rectPanel_Publisher.get());
    // Enabled only after the layout, so the scrolling begins with the final height. It is enabled
    // even if the layout was given up.
    if (engine::ui::RectTransform* principal = rectPanel_Principal.get())
        if (auto* scroll = principal->GetComponent<ScrollCredits>()) scroll->setEnabled(true);
    setEnabled(false);
}

void ResizeCanvas::ReConfigurateAccordingToPublisher(engine::ui::RectTransform* publisher) {
    engine::ui::RectTransform* principal = rectPanel_Principal.get();
    engine::ui::RectTransform* begin = rectPanel_Begin.get();
    engine::ui::RectTransform* company = rectPanel_Company.get();
    engine::ui::RectTransform* last = rectPanel_Last.get();
    // The publisher is left out of this check because the credits can do without it.
    if (!principal || !begin || !company || !last) {
        engine().log().warn("ResizeCanvas: a credits panel is missing, the layout stays as authored");
        return;
    }
    auto h = [](engine::ui::RectTransform* r) { return r ? r->size().y : 0.0f; };
    const float hBegin = h(begin), hCompany = h(company), hPublisher = h(publisher);
    // With heights 200, 300, 100 and 150 the principal panel becomes 750 high and the panels start
    // at 0, -200, -500 and -600. Without a publisher its height counts as 0: the total is 650 and
    // the last panel starts at -500.
    principal->setSize({principal->size().x, hBegin + hCompany + hPublisher + h(last)});

    auto stack = [principal](engine::ui::RectTransform* panel, float y) {
        // Parent first, then position: y is measured inside the principal panel.
        panel->transform().SetParent(&principal->transform(), false);
        panel->setAnchoredPosition({0, y});
    };
    stack(begin, 0);
    stack(company, -hBegin);
    if (publisher) {
        stack(publisher, -(hBegin + hCompany));
        publisher->gameObject().SetActive(true);
    }
    stack(last, -(hBegin + hCompany + hPublisher));
}

VELUN_REGISTER_TYPE(ResizeCanvas, engine::Component) {
    type.field("canvasScaler", &ResizeCanvas::canvasScaler)
        .field("rectPanel_Principal", &ResizeCanvas::rectPanel_Principal)
        .field("rectPanel_Begin", &ResizeCanvas::rectPanel_Begin)
        .field("rectPanel_Company", &ResizeCanvas::rectPanel_Company)
        .field("rectPanel_Publisher", &ResizeCanvas::rectPanel_Publisher)
        .field("rectPanel_Publisher2", &ResizeCanvas::rectPanel_Publisher2)
        .field("rectPanel_Last", &ResizeCanvas::rectPanel_Last);
}
