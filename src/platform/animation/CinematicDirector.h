#pragma once
// Plays a timeline asset on the objects it names (by path from the director's object, or from the scene's
// roots with a leading "/"): activation, animator states, curves, field values held during clips (camera
// shots raise a priority this way), signals that call operations by name, and audio events. Stepped by
// the AnimationSystem with scaled time; at its end it holds the last instant or puts everything back.
#include "platform/data/EventList.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>

namespace engine {

class Timeline;

enum class DirectorWrapMode { Hold = 0, None = 1 };
enum class DirectorState { Stopped, Playing, Paused };

class CinematicDirector : public Component {
public:
    CinematicDirector();
    ~CinematicDirector() override;

    std::string timeline;    // resource path of the timeline
    bool playOnAwake = true; // play each time the director is enabled
    DirectorWrapMode wrapMode = DirectorWrapMode::Hold;
    EventList stopped; // runs when the director stops: at its end or by Stop()

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // From the start. The first step after it moves the time to one frame in, firing what lies at 0.
    void Play();
    // Stops where it is; the time goes back to 0. With wrapMode None the tracks' values are put back.
    void Stop();
    void Pause();
    void Resume();

    double time() const;
    double duration() const; // 0 while no timeline is loaded
    DirectorState state() const;
    bool isPlaying() const { return state() == DirectorState::Playing; }
    // Null while no timeline is set or when it failed to load.
    const Timeline* timelineAsset() const;

    // One frame. Called by the AnimationSystem.
    void advance(float deltaTime);

private:
    struct Live;
    void ensureLoaded() const;
    void resolve();
    void capture();
    void restore();
    void evaluate(double from, double to, bool inclusiveStart, bool atEnd);
    void stopAudio(bool all);
    void finish(bool reachedEnd);

    std::unique_ptr<Live> live_;
};

} // namespace engine
