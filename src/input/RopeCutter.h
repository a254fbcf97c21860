#pragma once
// Cuts the rope link under the pointer while the primary button is held.
#include "platform/scene/Component.h"

class RopeCutter : public engine::Component {
public:
    void Update() override;
};
