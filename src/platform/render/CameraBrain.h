#pragma once
// Moves the main camera onto the live virtual camera once per frame, after the late steps: the active
// virtual camera of highest priority, ties going to the one activated last. A change of live camera cuts, or
// blends position, rotation and size from where the camera was over the new camera's blend time.
#include "platform/math/Quaternion.h"
#include "platform/scene/Ref.h"

#include <vector>

namespace engine {

class Engine;
class VirtualCamera;
class Camera;

class CameraBrain {
public:
    explicit CameraBrain(Engine& engine) : engine_(engine) {}

    // Follows targets, picks the live camera and moves the main camera; dt in scaled seconds.
    void update(float dt);

    // The virtual camera the main camera is on (or blending into); null when none is active.
    VirtualCamera* liveCamera() const;
    bool isBlending() const { return blendDuration_ > 0 && blendElapsed_ < blendDuration_; }
    // Seconds of a blend for virtual cameras that do not set their own; 0 cuts.
    float defaultBlendTime() const { return defaultBlend_; }
    void setDefaultBlendTime(float seconds) { defaultBlend_ = seconds < 0 ? 0 : seconds; }

    // Called by virtual cameras as they are enabled and disabled.
    void add(VirtualCamera& vcam);
    void remove(VirtualCamera& vcam);
    long long nextActivation() { return ++activations_; }

private:
    VirtualCamera* pickLive();
    void follow(VirtualCamera& vcam, float dt);

    Engine& engine_;
    std::vector<Ref<VirtualCamera>> cameras_;
    Ref<VirtualCamera> live_;
    Ref<Camera> driven_;
    long long activations_ = 0;
    float defaultBlend_ = 1.0f;
    float blendDuration_ = 0;
    float blendElapsed_ = 0;
    Vector3 fromPosition_;
    Quaternion fromRotation_;
    float fromSize_ = 5;
};

} // namespace engine
