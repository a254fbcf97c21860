#pragma once
// The game's localisation: chooses the language once, when it is created (the device's language, which
// the command line may override), reads every text of the game from the "Translations" resource and hands
// them out by identifier, spread with spaces between the letters for the alphabetic languages. It also
// names the font each language is drawn with. The first one created serves the whole run.
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "presentation/Translations.h"

#include <optional>
#include <string>
#include <string_view>

class TextTranslatorController : public engine::Component {
public:
    static engine::Ref<TextTranslatorController> Instance;

    Translations datosJSON;
    std::string currentLang = "EN";
    std::string id_group = std::string(Translations::kGroup);
    // Fonts are entries of the engine's font table, by language code.
    std::string font_ch;
    std::string font_jp;
    std::string font_ko;
    std::string font_russ;

    // The preferences key of the language the player chose.
    static constexpr const char* kLanguageKey = "language";

    void Awake() override;
    void OnDestroy() override;

    // A game language code ("EN", "CHT"...); anything else is ignored. Texts already shown keep their
    // language until they refresh (UITextController::Refresh).
    void SetLanguage(const std::string& code);

    // The text in the current language, spread unless the language is Chinese, Japanese or Korean. No text
    // for an identifier the file lacks (logged once per identifier).
    std::optional<std::string> GetText(std::string_view id_text);
    bool IsCurrentLangChinese() const { return currentLang == "CH" || currentLang == "CHT"; }

    // Spreading, one reader-visible character at a time: three spaces between letters and two before a
    // space (AddSpace), or one and two (AddOneSpace, Russian); nothing next to a newline.
    static std::string AddSpace(std::string_view s);
    static std::string AddOneSpace(std::string_view s);
    // What GetText does to a file text in a language.
    static std::string Spread(std::string_view s, std::string_view language);

private:
    std::vector<std::string> missingLogged_;
};
