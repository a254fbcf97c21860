#pragma once
// Plays the scene's authored cinematics and announces each one's end on the event bus as its director's
// object name followed by "cmDone", half a second before its timeline really ends so the next step can begin
// while the last frames still play. Several cinematics may play at once; each end is announced once, at its
// own time. Interaction is never switched here: the stages do that at the ends they listen to.
#include "core/StringFast.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CinematicDirector;
}

class CinematicManager : public engine::Component {
public:
    static engine::Ref<CinematicManager> Instance;
    // The end is announced kEndLead seconds before the timeline's length less kEndTrim.
    static constexpr float kEndTrim = 0.02f;
    static constexpr float kEndLead = 0.5f;

    // The newest cinematic still followed (none when idle) and its countdown. Older ones that still wait for
    // their end are followed all the same.
    engine::Ref<engine::CinematicDirector> currentDirector;
    StringFast nameEvent{32};
    bool doCount = false;
    float cinematicDuration = 0;
    float counter = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void StartCinematic(engine::CinematicDirector* director);
    // Ends the newest followed cinematic now and announces it; with none followed there is nothing to say.
    void TriggerEndCinematic();

    // Starts a director through the scene's manager. A scene without one gets one (logged), so the end is
    // still announced on time. False, and logged, when there is no director to play.
    static bool Start(engine::CinematicDirector* director);

    // How many cinematics wait for their end to be announced.
    size_t followedCount() const { return followed_.size(); }

private:
    struct Followed {
        engine::Ref<engine::CinematicDirector> director;
        std::string nameEvent;
        float cinematicDuration = 0;
        float counter = 0;
    };
    std::vector<Followed> followed_; // in start order
    std::vector<Followed> due_;      // the ends announced this frame, kept to reuse its room

    void showNewest();
    void announce(const std::string& name);
};
