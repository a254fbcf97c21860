#pragma once
// Lays the credits out once: stacks the begin, company, publisher and last panels inside the scrolling panel,
// sizes that panel to hold them all, and then hands over to its scrolling.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine::ui {
class CanvasScaler;
class RectTransform;
} // namespace engine::ui

class ResizeCanvas : public engine::Component {
public:
    engine::Ref<engine::ui::CanvasScaler> canvasScaler;
    engine::Ref<engine::ui::RectTransform> rectPanel_Principal;
    engine::Ref<engine::ui::RectTransform> rectPanel_Begin;
    engine::Ref<engine::ui::RectTransform> rectPanel_Company;
    engine::Ref<engine::ui::RectTransform> rectPanel_Publisher;
    engine::Ref<engine::ui::RectTransform> rectPanel_Publisher2;
    engine::Ref<engine::ui::RectTransform> rectPanel_Last;

    void Awake() override;

    void ReConfigurateAccordingToPublisher(engine::ui::RectTransform* rectPanel_Publisher);
};
