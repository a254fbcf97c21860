#pragma once
// The 2D physics world over Box2D: colliders, bodies, joints, queries and contact callbacks. The engine owns
// one and steps it in the fixed step.
namespace engine {

class Engine;

class Physics2D {
public:
    explicit Physics2D(Engine& engine);
    ~Physics2D();
    Physics2D(const Physics2D&) = delete;
    Physics2D& operator=(const Physics2D&) = delete;

private:
    Engine& engine_;
};

} // namespace engine
