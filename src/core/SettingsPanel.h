#pragma once
// The menu's settings panel: steps the language, the music and effects volumes and the colour symbols, and
// shows each value; every change is stored and applied at once (GameSettings).
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine::ui {
class Text;
}

class SettingsPanel : public engine::Component {
public:
    engine::Ref<engine::ui::Text> txt_musicValue;
    engine::Ref<engine::ui::Text> txt_effectsValue;
    engine::Ref<engine::ui::Text> txt_symbolsValue;
    float volumeStep = 0.1f;

    void OnEnable() override;

    void Open();
    void Close();
    void NextLanguage();
    void PreviousLanguage();
    void MusicUp();
    void MusicDown();
    void EffectsUp();
    void EffectsDown();
    void ToggleColorSymbols();
    // The achievements screen is not in the game yet: the button only says so in the log.
    void ShowAchievements();

private:
    void stepLanguage(int by);
    void showValues();
};
