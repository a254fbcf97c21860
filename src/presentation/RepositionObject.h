#pragma once
// At start, moves its object to `newPosition` on one device class, then removes itself on every device.
#include "core/Platform.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"

class RepositionObject : public engine::Component {
public:
    Platform platformToRepositionTo = Platform::Tablet;
    engine::Vector3 newPosition{};
    void Start() override;
};
