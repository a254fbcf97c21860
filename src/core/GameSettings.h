#pragma once
// The player's settings (language, music and effects volume, colour symbols on the puzzles), kept in the
// preferences store and applied to the running game: at start-up from the long-lived managers, and at once
// when the settings panel changes one.
#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace engine {
class Engine;
}

class GameSettings : public engine::Component {
public:
    static constexpr const char* kMusicVolumeKey = "musicVolume";
    static constexpr const char* kEffectsVolumeKey = "effectsVolume";
    static constexpr const char* kColorSymbolsKey = "colorSymbols";
    // The languages in the order the settings panel steps through them.
    static const std::vector<std::string>& Languages();

    void Awake() override;

    static float MusicVolume(engine::Engine& eng);
    static float EffectsVolume(engine::Engine& eng);
    static bool ColorSymbols(engine::Engine& eng);
    static std::string Language(engine::Engine& eng);

    // Each stores the setting, applies it, and writes the store.
    static void SetMusicVolume(engine::Engine& eng, float v);
    static void SetEffectsVolume(engine::Engine& eng, float v);
    static void SetColorSymbols(engine::Engine& eng, bool on);
    // Switches every text on the screen to the language at once.
    static void SetLanguage(engine::Engine& eng, const std::string& code);
    static void ApplyVolumes(engine::Engine& eng);
};
