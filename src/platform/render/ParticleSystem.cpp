/*
 * Keeps live particles in one vector, oldest first: spawn() appends, Update() moves, ages and
 * erases, and render() draws what is left as circles. Two flags drive it: emitting_ lets Update()
 * spawn, while playing_ outlasts it until the last particle has died. Emit() needs neither flag,
 * and its particles are still moved and drawn.
 */
#include "platform/render/ParticleSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"
#include "platform/render/CameraView.h"
#include "platform/render/MaterialCodec.h"
#include "platform/render/Painter.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::setMaxParticles(int n) {
    maxParticles = std::max(0, n);
    // Cuts from the end of the vector, so the newest particles go first.
    if (particleCount() > maxParticles) particles_.resize(static_cast<size_t>(maxParticles));
}

void ParticleSystem::Awake() {
    random_.reseed((static_cast<uint64_t>(engine().random().nextU32()) << 32) | engine().random().nextU32());
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    Stop(true);
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    emitDebt_ = 0;
}

// Without clear, playing_ stays true here; Update() drops it once no particles are left.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) {
        particles_.clear();
        playing_ = false;
    }
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i)
        spawn();
}

void ParticleSystem::spawn() {
    // At the cap the request is dropped, not postponed.
    if (particleCount() >= std::max(0, maxParticles)) return;
    Particle p;
    const Transform& t = transform();
    p.position = t.position();
    // Angle 0 points along +x, so 90 degrees turns it to the object's up: unrotated with no
    // spread, the direction is (0, 1).
    float base = t.eulerAngles().z + 90.0f;
    float a = (base + random_.Range(-spreadAngle, spreadAngle)) * Mathf::Deg2Rad;
    p.velocity = Vector3{std::cos(a), std::sin(a), 0} * startSpeed;
    // Keeps the lifetime above zero, because render() divides by it.
    p.lifetime = std::max(0.0001f, startLifetime);
    p.size = startSize;
    p.color = startColor;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    float dt = engine().time().deltaTime();
    // The field is public and can be set without setMaxParticles(), so it is clamped here too.
    if (maxParticles < 0) maxParticles = 0;
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Erasing before spawning frees room under maxParticles in the same frame, and leaves render()
    // only ages below the lifetime.
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());
    if (!isEmitting()) {
        if (particles_.empty()) playing_ = false;
        return;
    }
    float run = dt;
    if (!looping && time_ + dt >= duration) {
        // The last step of a single run emits only for the time left: at 4.9 of 5 seconds, a step
        // of 0.2 counts as 0.1.
        run = std::max(0.0f, duration - time_);
        emitting_ = false;
    }
    time_ += dt;
    if (looping && duration > 0 && time_ >= duration) time_ = std::fmod(time_, duration);
    // Carries fractions of a particle between frames: rate 10 at 0.016 s adds 0.16, so the seventh
    // frame reaches 1.12, spawns one and keeps 0.12.
    emitDebt_ += run * std::max(0.0f, emissionRate);
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        spawn();
    }
}

void ParticleSystem::render(RenderItemContext& ctx) {
    if (particles_.empty()) return;
    float ppu = ctx.view.pixelsPerUnit();
    dot_.kind = Shape::Kind::Circle;
    for (const Particle& p : particles_) {
        float r = p.size * 0.5f * ppu;
        // Skips dots less than half a pixel across.
        if (r < 0.25f) continue;
        dot_.size = {r, r};
        Color c = p.color;
        if (fadeOut) c.a *= 1.0f - p.age / p.lifetime;
        dot_.fillColor = ctx.silhouette ? Color(1, 1, 1, c.a) : c;
        ctx.painter.draw(dot_, DrawTransform::at(ctx.view.worldToPixel(p.position)));
    }
}

VELUN_REGISTER_TYPE(ParticleSystem, Renderer) {
    type.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("duration", &ParticleSystem::duration)
        .field("looping", &ParticleSystem::looping)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("spreadAngle", &ParticleSystem::spreadAngle)
        .field("fadeOut", &ParticleSystem::fadeOut)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .op("Play", &ParticleSystem::Play)
        .op("Clear", &ParticleSystem::Clear);
}

} // namespace engine
