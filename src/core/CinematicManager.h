#pragma once
// Plays one authored cinematic at a time and announces its end on the event bus as the director's object
// name followed by "cmDone", half a second before the timeline really ends so the next step can begin while
// the last frames still play.
#include "core/StringFast.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {
class CinematicDirector;
}

class CinematicManager : public engine::Component {
public:
    static engine::Ref<CinematicManager> Instance;
    // The end is announced kEndLead seconds before the timeline's length less kEndTrim.
    static constexpr float kEndTrim = 0.02f;
    static constexpr float kEndLead = 0.5f;
    // Seconds from a director's start to the announcement of its end.
    static float EndAnnouncedAfter(const engine::CinematicDirector& director);

    engine::Ref<engine::CinematicDirector> currentDirector;
    StringFast nameEvent{32};
    bool doCount = false;
    float cinematicDuration = 0;
    float counter = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void StartCinematic(engine::CinematicDirector* director);
    void TriggerEndCinematic();
};
