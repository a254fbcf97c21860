/*
 * Awake makes the first instance the shared one, picks the language and fonts, and loads the
 * translations; GetText then finds an entry by identifier, takes its text for currentLang and
 * spaces it out with Spread. If the resource is missing or does not parse, the language and fonts
 * are already set but there are no entries to find. A later instance leaves Awake at once, and
 * OnDestroy clears Instance only for its owner.
 */
#include "presentation/TextTranslatorController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/TextClusters.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"

#include <algorithm>

engine::Ref<TextTranslatorController> TextTranslatorController::Instance;

namespace {

// Copies the text cluster by cluster and puts a filler before each one after the first. A space
// gets two spaces before it whatever beforeLetter is, so with three-space filler "A B" ends up
// with six spaces between the letters: two, the original one, and three before B.
std::string spread(std::string_view s, std::string_view beforeLetter) {
    std::string out;
    if (s.empty()) return out;
    out.reserve(s.size() * (1 + beforeLetter.size()));
    size_t prev = 0, cur = engine::TextClusters::next(s, 0);
    out.append(s.substr(0, cur));
    while (cur < s.size()) {
        size_t end = engine::TextClusters::next(s, cur);
        bool newline = s[prev] == '\n' || s[cur] == '\n';
        if (!newline) out.append(s[cur] == ' ' ? std::string_view("  ") : beforeLetter);
        out.append(s.substr(cur, end - cur));
        prev = cur;
        cur = end;
    }
    return out;
}

} // namespace

std::string TextTranslatorController::AddSpace(std::string_view s) {
    return spread(s, "   ");
}

std::string TextTranslatorController::AddOneSpace(std::string_view s) {
    return spread(s, " ");
}

std::string TextTranslatorController::Spread(std::string_view s, std::string_view language) {
    if (language == "JP" || language == "CH" || language == "CHT" || language == "KO") return std::string(s);
    if (language == "RUSS") return AddOneSpace(s);
    return AddSpace(s);
}

void TextTranslatorController::Awake() {
    if (Instance) return;
    Instance = engine::Ref<TextTranslatorController>(this);
    // The language the player chose in the settings, else the device's.
    const std::string chosen = engine().prefs().GetString(kLanguageKey);
    // A missing or unknown preference falls back to the device's language. SetLanguage also fills
    // font_ch, so only the other three fonts are named below.
    SetLanguage(engine::Device::isLanguageCode(chosen) ? chosen : engine().device().language());
    font_jp = "JP";
    font_ko = "KO";
    font_russ = "RUSS";
    const std::string file = "Translations.json";
    auto text = engine().resources().readText("Translations");
    if (!text) {
        engine().log().error(file + ": /: missing file; every text shows empty");
        return;
    }
    std::vector<std::string> warnings;
    if (auto err = datosJSON.parse(*text, file, &warnings)) {
        engine().log().error(*err + "; every text shows empty");
        return;
    }
    for (const std::string& w : warnings)
        engine().log().warn(w);
}

void TextTranslatorController::SetLanguage(const std::string& code) {
    if (!engine::Device::isLanguageCode(code)) return;
    currentLang = code;
    // Both written forms of Chinese share the Chinese font slot; it takes the face of the form in use.
    font_ch = currentLang == "CHT" ? "CHT" : "CH";
}

void TextTranslatorController::OnDestroy() {
    if (Instance.get() == this) Instance = {};
}

std::optional<std::string> TextTranslatorController::GetText(std::string_view id_text) {
    const Translations::Entry* entry = datosJSON.find(id_text);
    if (!entry) {
        std::string id(id_text);
        if (std::find(missingLogged_.begin(), missingLogged_.end(), id) == missingLogged_.end()) {
            missingLogged_.push_back(id);
            engine().log().warn("text id does not exist: \"" + id + "\"");
        }
        return std::nullopt;
    }
    // A known identifier whose entry lacks this language gives an empty string here, unlike an
    // unknown identifier, which gives no value.
    return Spread(Translations::text(*entry, currentLang), currentLang);
}

// No scene-set fields: the language comes from the device alone.
VELUN_REGISTER_TYPE(TextTranslatorController, engine::Component) {}
