/*
 * Reads and writes the player's settings in the preferences store and pushes them into the running
 * engine. No copy is kept here: volumes and colour symbols are read from the store each time, and
 * the setters write it before anything is applied. A language change must reach the translator
 * before the texts are refreshed.
 */
#include "core/GameSettings.h"

#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"
#include "platform/services/Preferences.h"
#include "presentation/TextTranslatorController.h"
#include "presentation/UITextController.h"

#include <algorithm>
#include <cmath>

const std::vector<std::string>& GameSettings::Languages() {
    static const std::vector<std::string> codes = {"EN", "FR", "IT", "GER", "ES", "RUSS",
                                                   "PO", "KO", "CH", "CHT", "JP"};
    return codes;
}

void GameSettings::Awake() {
    ApplyVolumes(engine());
}

namespace {
float storedVolume(engine::Engine& eng, const char* key) {
    const float v = eng.prefs().GetFloat(key, 1.0f);
    // The finite test comes first because clamp would let NaN through, its comparisons all being
    // false. A stored 1.7 gives 1, -0.2 gives 0, and NaN or infinity gives full volume.
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 1.0f;
}
} // namespace

float GameSettings::MusicVolume(engine::Engine& eng) {
    return storedVolume(eng, kMusicVolumeKey);
}

float GameSettings::EffectsVolume(engine::Engine& eng) {
    return storedVolume(eng, kEffectsVolumeKey);
}

bool GameSettings::ColorSymbols(engine::Engine& eng) {
    // A player who never chose gets the symbols, and any stored number but 0 counts as on.
    return eng.prefs().GetInt(kColorSymbolsKey, 1) != 0;
}

std::string GameSettings::Language(engine::Engine& eng) {
    // The translator's current language wins; the device's language answers only when no
    // translator is live.
    if (TextTranslatorController* tr = TextTranslatorController::Instance.get()) return tr->currentLang;
    return eng.device().language();
}

void GameSettings::ApplyVolumes(engine::Engine& eng) {
    eng.audio().setMusicVolume(MusicVolume(eng));
    eng.audio().setEffectsVolume(EffectsVolume(eng));
}

void GameSettings::SetMusicVolume(engine::Engine& eng, float v) {
    eng.prefs().SetFloat(kMusicVolumeKey, std::clamp(v, 0.0f, 1.0f));
    eng.prefs().Save();
    ApplyVolumes(eng);
}

void GameSettings::SetEffectsVolume(engine::Engine& eng, float v) {
    eng.prefs().SetFloat(kEffectsVolumeKey, std::clamp(v, 0.0f, 1.0f));
    eng.prefs().Save();
    ApplyVolumes(eng);
}

void GameSettings::SetColorSymbols(engine::Engine& eng, bool on) {
    eng.prefs().SetInt(kColorSymbolsKey, on ? 1 : 0);
    eng.prefs().Save();
}

void GameSettings::SetLanguage(engine::Engine& eng, const std::string& code) {
    // Codes must match the list exactly, case included; an unknown one changes neither the store
    // nor the screen.
    if (std::find(Languages().begin(), Languages().end(), code) == Languages().end()) return;
    eng.prefs().SetString(TextTranslatorController::kLanguageKey, code);
    eng.prefs().Save();
    TextTranslatorController* tr = TextTranslatorController::Instance.get();
    // Without a translator the choice is already saved, but no text is refreshed.
    if (!tr) return;
    tr->SetLanguage(code);
    std::vector<UITextController*> texts;
    eng.world().FindObjectsOfType(texts, true);
    for (UITextController* t : texts)
        t->Refresh();
}

VELUN_REGISTER_TYPE(GameSettings, engine::Component) {
    type.executionOrder(-40);
}
