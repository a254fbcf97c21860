#include "presentation/UITextController.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"

void UITextController::Awake() {
    txt = GetComponent<engine::ui::Text>();
}

void UITextController::ChangeColor(engine::Color newColor) {
    if (engine::ui::Text* t = txt.get()) t->color = engine::Color(newColor.r, newColor.g, newColor.b, 0);
}

void UITextController::ResetColor() {
    if (engine::ui::Text* t = txt.get()) t->color.a = 0;
}

void UITextController::PingPong() {
    if (engine::ui::Text* t = txt.get())
        t->color.a = engine::Mathf::PingPong(static_cast<float>(engine().time().time()), 1.0f);
}

VELUN_REGISTER_TYPE(UITextController, engine::Component) {
    type.field("id_text", &UITextController::id_text)
        .op("ResetColor", &UITextController::ResetColor)
        .op("PingPong", &UITextController::PingPong);
}
