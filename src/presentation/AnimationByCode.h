#pragma once
// Base of the short feedback animations written as code, which a drag interaction plays when a drag
// fails and breaks off when it is taken up again.
#include "core/EventKeys.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class AnimationByCode : public engine::Component {
public:
    EventKey_IC eventKey = EventKey_IC::ICFail;
    bool hasBeenTriggered = false;
    engine::Vector3 original_position{};

    void Awake() override;
    virtual void DoAnimationByCode() {}
    virtual void StopAnimationByCode() {}

protected:
    // Plays `animation` from its start, breaking off the one still running.
    void Restart(engine::Routine animation);
    // Breaks off the running animation where it is.
    void Halt();

private:
    engine::Routine routine_;
};
