#pragma once
// The sounds of the candles stage's black clock, called from its animations: the start and its running
// loop where the clock is, the warning, the solved puzzle and the turn into a star at the listener, and the
// star's long-running loop, which the stage later fades by name.
#include "platform/scene/Component.h"

#include <string>

class BlackClockFMODEventEmiter : public engine::Component {
public:
    std::string clockStartsRunning;
    std::string clockRunLoop;
    std::string clockAboutToFinish;
    std::string puzzleCompleted;
    std::string turningToStar;
    float turninStarDelay = 0;
    std::string starLoop;

    void PlayClockStart();
    void PlayClockAboutToFinish();
    void PlayPuzzleCompleted();
    void PlayStarTransformation();
    void StarTransform();
    void PlayStarLoop();
};
