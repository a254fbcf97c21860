#pragma once
// Random play for robustness runs: a number of seeded random gestures (taps, holds, drags, swipes, circles,
// now and then several fingers or an Escape) played into the engine's input like a script. The same seed
// gives the same input; every gesture stays on the screen and lets go of what it pressed.
#include "platform/input/GestureTrack.h"
#include "platform/math/Random.h"

#include <cstdint>

namespace engine {

class Engine;

class Monkey {
public:
    Monkey(Engine& engine, long long gestures, uint64_t seed);
    // Lets go of anything still pressed. Destroy the monkey before the engine.
    ~Monkey();
    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Reports this frame's input; call it right before Engine::step().
    void beforeFrame();
    bool finished() const { return done_ >= total_ && !playing_; }
    long long gesturesPlayed() const { return done_; }
    // Stops at once and lets go of every finger and key.
    void stop();

private:
    ScriptGesture next(Vector2 screen);
    ScriptGesture single(Vector2 screen, bool allowCircle);
    Vector2 somewhere(Vector2 screen, float margin);

    Engine& engine_;
    long long total_;
    long long done_ = 0;
    Random random_;
    GestureTrack track_;
    bool playing_ = false;
    int frame_ = 0;
    int pause_ = 0; // frames to rest before the next gesture
};

} // namespace engine
