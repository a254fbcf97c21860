#pragma once
// Plays a candle lighting or going out where the candle stands; called from the candle's animations.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class CandleOneShotFMODEmitter : public engine::Component {
public:
    engine::AudioEventPath turnOnSFX;
    engine::AudioEventPath turnOffSFX;

    void PlayLitUpSound();
    void PlayTurnOffSound();
    void PlayCandleOneShot(const std::string& sfxPath);
};
