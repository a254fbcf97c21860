#pragma once
// A small particle emitter: plays when enabled, emits at a rate for a duration (looping or once), gives each
// particle a lifetime, speed, size and colour, pulls it by gravity and fades it out. Draws round dots.
// Its randomness is seeded from the engine's, so runs repeat.
#include "platform/math/Color.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"

#include <vector>

namespace engine {

class ParticleSystem : public Renderer {
public:
    bool playOnAwake = true;
    float duration = 5;
    bool looping = true;
    // Particles per second while emitting.
    float emissionRate = 10;
    float startLifetime = 2;
    float startSpeed = 2;
    // Diameter in world units.
    float startSize = 0.2f;
    Color startColor = Color::white();
    // Multiplies a gravity of 9.81 world units per second squared, downwards.
    float gravityModifier = 0;
    // Emission directions: within `spreadAngle` degrees either side of the object's up.
    float spreadAngle = 180;
    // The alpha runs down to 0 over each particle's life.
    bool fadeOut = true;

    // Never below 0 in effect: a negative value (lowered past zero by a quality setting) emits nothing.
    int maxParticles = 1000;
    // Clamps to 0 or more; live particles beyond the new maximum are dropped.
    void setMaxParticles(int n);

    void Play();
    // Stops emitting; live particles finish their lives (or vanish at once with clear).
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Emitting or with particles left.
    bool IsAlive() const { return isEmitting() || !particles_.empty(); }
    // Seconds since Play().
    float time() const { return time_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void render(RenderItemContext& ctx) override;

private:
    struct Particle {
        Vector3 position, velocity;
        float age = 0, lifetime = 1, size = 0.2f;
        Color color;
    };
    void spawn();

    std::vector<Particle> particles_;
    Random random_;
    Shape dot_;
    float time_ = 0;
    float emitDebt_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
};

} // namespace engine
