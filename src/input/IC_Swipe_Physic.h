#pragma once
// A swipe that throws its object: the stroke's speed becomes a force on the object's 2D body. After a
// stroke that is not recognised it watches, for a while, for a "swipeObject" it comes near, and tells the
// stage when it finds one.
#include "input/IC_Swipe.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Collider2D;
class Rigidbody2D;
} // namespace engine

class IC_Swipe_Physic : public IC_Swipe {
public:
    float swipeForce = 5;
    engine::Ref<engine::Rigidbody2D> rigidBody;
    engine::Vector2 dir{};
    std::string collideLayer_name = "InteractCollider";
    float colliderRadius = 2;
    int collideLayer_id = 0;
    std::vector<engine::Ref<engine::Collider2D>> colls;
    float time_inertia = 0;

    void Awake() override;
    void Input_Down(engine::Vector3 initialPosition) override;
    using IC_Swipe::Input_Down;
    bool Inertia() override;
    void Swipe_Right() override;
    void Swipe_Left() override;
    void Swipe_Up() override;
    void Swipe_Down() override;
    void Swipe_All(Direction direction) override;

private:
    // The stroke's velocity; zero when no game time passed between press and recognition (time scale 0).
    engine::Vector2 strokeVelocity() const;
    void push(engine::Vector2 force);
};
