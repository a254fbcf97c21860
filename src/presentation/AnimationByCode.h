#pragma once
// Base of the short feedback animations written as code: the owning interaction plays them and breaks them
// off, and keeps their role and triggered flag up to date.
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
};
