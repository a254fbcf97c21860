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
