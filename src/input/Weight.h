#pragma once
// The hanging end of a rope: it hangs a little below the last link.
#include "platform/scene/Component.h"

namespace engine {
class Rigidbody2D;
}

class Weight : public engine::Component {
public:
    float distanceFromChainEnd = 0.6f;

    void ConnectRopeEnd(engine::Rigidbody2D* endRB);
};
