/*
 * Backs a settings panel whose buttons change the language, the volumes and the colour symbols.
 * The panel holds no copy of the settings: each change reads the current value from GameSettings,
 * writes the new one back, and then showValues reads them again to fill the labels. OnEnable does
 * the same refresh, so the labels are current whenever the panel comes up.
 */
#include "core/SettingsPanel.h"

#include "core/AchievementsManager.h"
#include "core/GameSettings.h"
#include "core/SC_ChooseLevel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Text.h"
#include "presentation/TextTranslatorController.h"

#include <algorithm>
#include <cmath>

void SettingsPanel::OnEnable() {
    showValues();
}

void SettingsPanel::stepLanguage(int by) {
    const auto& codes = GameSettings::Languages();
    const auto at = std::find(codes.begin(), codes.end(), GameSettings::Language(engine()));
    const int n = int(codes.size());
    // A stored language that is not in the list counts as the first one, so a step forward from it
    // lands on the second.
    const int i = at == codes.end() ? 0 : int(at - codes.begin());
    // Adding n before the second remainder wraps backward steps, because % keeps the sign in C++:
    // with 3 languages, index 0 and by = -1 the sum runs -1, 2, 2, the last language. The list
    // must hold at least one entry, as n is the divisor.
    GameSettings::SetLanguage(engine(), codes[size_t(((i + by) % n + n) % n)]);
    // The cast gives null when the current stage is another kind or there is none, and the title
    // refresh is then skipped.
    if (auto* menu = dynamic_cast<SC_ChooseLevel*>(StageBaseController::Instance.get()))
        menu->ShowTitleForLanguage();
    showValues();
}

void SettingsPanel::Open() {
    gameObject().SetActive(true);
}

void SettingsPanel::Close() {
    gameObject().SetActive(false);
}

void SettingsPanel::NextLanguage() {
    stepLanguage(1);
}

void SettingsPanel::PreviousLanguage() {
    stepLanguage(-1);
}

void SettingsPanel::MusicUp() {
    GameSettings::SetMusicVolume(engine(), GameSettings::MusicVolume(engine()) + volumeStep);
    // Reads the volume back instead of showing the sum, so the label follows what GameSettings
    // holds.
    showValues();
}

void SettingsPanel::MusicDown() {
    GameSettings::SetMusicVolume(engine(), GameSettings::MusicVolume(engine()) - volumeStep);
    showValues();
}

void SettingsPanel::EffectsUp() {
    GameSettings::SetEffectsVolume(engine(), GameSettings::EffectsVolume(engine()) + volumeStep);
    showValues();
}

void SettingsPanel::EffectsDown() {
    GameSettings::SetEffectsVolume(engine(), GameSettings::EffectsVolume(engine()) - volumeStep);
    showValues();
}

void SettingsPanel::ToggleColorSymbols() {
    GameSettings::SetColorSymbols(engine(), !GameSettings::ColorSymbols(engine()));
    showValues();
}

void SettingsPanel::ShowAchievements() {
    if (AchievementsManager* achievements = AchievementsManager::Instance.get())
        achievements->ShowAchievementUI(nullptr);
    else
        engine().log().warn("SettingsPanel: no achievements manager to show the achievements");
}

void SettingsPanel::showValues() {
    // Rounds because repeated float steps drift: 0.69999 shows as 70 %, where cutting off the
    // fraction would give 69 %.
    auto percent = [](float v) { return std::to_string(int(std::lround(v * 100))) + " %"; };
    if (engine::ui::Text* t = txt_musicValue.get()) t->text = percent(GameSettings::MusicVolume(engine()));
    if (engine::ui::Text* t = txt_effectsValue.get())
        t->text = percent(GameSettings::EffectsVolume(engine()));
    if (engine::ui::Text* t = txt_symbolsValue.get()) {
        const char* id = GameSettings::ColorSymbols(engine()) ? "settings_on" : "settings_off";
        TextTranslatorController* tr = TextTranslatorController::Instance.get();
        // Falls back to the identifier itself when there is no translator or it has no text for
        // it, so the label is not left blank.
        t->text = tr ? tr->GetText(id).value_or(id) : id;
        if (tr) t->language = tr->currentLang;
    }
}

VELUN_REGISTER_TYPE(SettingsPanel, engine::Component) {
    type.field("txt_musicValue", &SettingsPanel::txt_musicValue)
        .field("txt_effectsValue", &SettingsPanel::txt_effectsValue)
        .field("txt_symbolsValue", &SettingsPanel::txt_symbolsValue)
        .field("volumeStep", &SettingsPanel::volumeStep)
        .op("Open", &SettingsPanel::Open)
        .op("Close", &SettingsPanel::Close)
        .op("NextLanguage", &SettingsPanel::NextLanguage)
        .op("PreviousLanguage", &SettingsPanel::PreviousLanguage)
        .op("MusicUp", &SettingsPanel::MusicUp)
        .op("MusicDown", &SettingsPanel::MusicDown)
        .op("EffectsUp", &SettingsPanel::EffectsUp)
        .op("EffectsDown", &SettingsPanel::EffectsDown)
        .op("ToggleColorSymbols", &SettingsPanel::ToggleColorSymbols)
        .op("ShowAchievements", &SettingsPanel::ShowAchievements);
}
