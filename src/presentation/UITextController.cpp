/*
 * Keeps a text component in step with the current language. Awake stores the authored sizes,
 * spacing and font language; Refresh puts them back, lets GetFont apply the language's
 * adjustments, then fetches the string for id_text. The colour methods leave the text alone when
 * the component is missing.
 */
#include "presentation/UITextController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Color.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Text.h"
#include "presentation/TextTranslatorController.h"

void UITextController::Awake() {
    txt = GetComponent<engine::ui::Text>();
    if (engine::ui::Text* t = txt.get()) {
        baseFontSize_ = t->fontSize;
        baseMaxSize_ = t->maxSize;
        baseLineSpacing_ = t->lineSpacing;
        baseLanguage_ = t->language;
    }
}

void UITextController::Start() {
    Refresh();
}

// The authored values go back first because GetFont adds to whatever is there. An authored size of
// 30 becomes 70 in KO, and returns to 30 on a refresh in EN instead of staying enlarged.
void UITextController::Refresh() {
    engine::ui::Text* t = txt.get();
    if (t) {
        t->fontSize = baseFontSize_;
        t->maxSize = baseMaxSize_;
        t->lineSpacing = baseLineSpacing_;
        t->language = baseLanguage_;
    }
    GetFont();
    TextTranslatorController* tr = TextTranslatorController::Instance.get();
    if (!t) return;
    if (!tr) {
        // The authored text stays: a scene without the long-lived managers still reads.
        engine().log().warn("text: no translator for \"" + id_text + "\"");
        return;
    }
    // An identifier without a text blanks the label.
    t->text = tr->GetText(id_text).value_or(std::string());
}

// Languages not listed here keep the present font and sizes. Line spacing is scaled for KO (1
// becomes 0.5) but reduced by a fixed amount for RUSS (1 becomes 0.65).
void UITextController::GetFont() {
    TextTranslatorController* tr = TextTranslatorController::Instance.get();
    engine::ui::Text* t = txt.get();
    if (!tr || !t) return;
    const std::string& lang = tr->currentLang;
    auto grow = [t](const std::string& font, int increase) {
        t->language = font;
        t->fontSize += increase;
        t->maxSize += increase;
    };
    if (lang == "CH" || lang == "CHT") {
        grow(tr->font_ch, 20);
    } else if (lang == "JP") {
        grow(tr->font_jp, 13);
    } else if (lang == "KO") {
        grow(tr->font_ko, 40);
        t->lineSpacing *= 0.5f;
    } else if (lang == "RUSS") {
        grow(tr->font_russ, 10);
        t->lineSpacing -= 0.35f;
    }
}

void UITextController::ChangeColor(engine::Color newColor) {
    if (engine::ui::Text* t = txt.get()) t->color = engine::Color(newColor.r, newColor.g, newColor.b, 0);
}

void UITextController::ResetColor() {
    if (engine::ui::Text* t = txt.get()) t->color.a = 0;
}

// Alpha follows the game clock, rising from 0 to 1 and falling back: time 0.25 gives 0.25, time
// 1.25 gives 0.75.
void UITextController::PingPong() {
    if (engine::ui::Text* t = txt.get())
        t->color.a = engine::Mathf::PingPong(static_cast<float>(engine().time().time()), 1.0f);
}

VELUN_REGISTER_TYPE(UITextController, engine::Component) {
    type.field("id_text", &UITextController::id_text)
        .op("GetFont", &UITextController::GetFont)
        .op("Refresh", &UITextController::Refresh)
        .op("ResetColor", &UITextController::ResetColor)
        .op("PingPong", &UITextController::PingPong);
}
