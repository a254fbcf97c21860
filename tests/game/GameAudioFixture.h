#pragma once
// A headless engine over the game-audio fixture bank with the sound manager and the music table on a
// "GameManager" object, and one-shots recorded as they are asked for.
#include "audio/FMODSoundManager.h"
#include "audio/MusicManager.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Time.h"
#include "platform/scene/SceneObject.h"
#include "support/EngineFixture.h"

#include <string>
#include <vector>

namespace velun::test {

inline std::string gameAudioAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/gameaudio";
}

struct OneShot {
    std::string path;
    engine::Vector3 position;
};

struct GameAudioFixture {
    GameAudioFixture() : f(gameAudioAssets()) {
        manager = f->world().CreateObject("GameManager", nullptr, false);
        sound = manager->AddComponent<FMODSoundManager>();
        music = manager->AddComponent<MusicManager>();
        music->music = {{MusicName::Caminata, "event:/Music/Piece", "event:/Music/Piece_Loop", false},
                        {MusicName::Remember, "event:/Music/Other", "event:/Music/Other_Loop", false}};
        manager->SetActive(true);
        sound->oneShotObserver = [this](const std::string& p, engine::Vector3 at) {
            shots.push_back({p, at});
        };
    }
    engine::AudioEngine& audio() { return f->audio(); }
    // One frame of 0.5 s of game time. The engine caps a frame at 0.1 s of real time (a stall must not
    // turn into a jump), so the time scale makes up the rest; ramps follow scaled time.
    void halfSecondFrame() {
        f->time().setTimeScale(5);
        f->step(0.1);
    }
    float param(const std::string& event, const std::string& name) {
        return audio().getParameter(sound->FindEvent(event), name);
    }

    EngineFixture f;
    engine::SceneObject* manager = nullptr;
    FMODSoundManager* sound = nullptr;
    MusicManager* music = nullptr;
    std::vector<OneShot> shots;
};

} // namespace velun::test
