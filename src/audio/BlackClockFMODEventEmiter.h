#pragma once
// The sounds of the candles stage's black clock, called from its animations: the start and its running
// loop where the clock is, the warning, the solved puzzle and the turn into a star at the listener, and the
// star's long-running loop, which the stage later fades by name.
#include "platform/audio/AudioEventPath.h"
#include "platform/scene/Component.h"

#include <string>

class BlackClockFMODEventEmiter : public engine::Component {
public:
    engine::AudioEventPath clockStartsRunning;
    engine::AudioEventPath clockRunLoop;
    engine::AudioEventPath clockAboutToFinish;
    engine::AudioEventPath puzzleCompleted;
    engine::AudioEventPath turningToStar;
    float turninStarDelay = 0;
    engine::AudioEventPath starLoop;

    void PlayClockStart();
    void PlayClockAboutToFinish();
    void PlayPuzzleCompleted();
    void PlayStarTransformation();
    void StarTransform();
    void PlayStarLoop();
};
