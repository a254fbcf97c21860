#pragma once
// Destroys its object when a collider tagged "Finish" enters its trigger area.
#include "platform/scene/Component.h"

class DestroyWhenCollides : public engine::Component {
public:
    void OnTriggerEnter2D(engine::Collider2D& other) override;
};
