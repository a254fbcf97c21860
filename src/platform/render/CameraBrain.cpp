/*
 * Each update drops references that have gone empty, moves the active virtual cameras towards
 * their targets, picks one as live and places the main camera on its shot. Following runs before
 * the shot is read, so the main camera sees this frame's positions. A blend is kept as a fixed
 * start pose plus elapsed time, and each frame is worked out from that start rather than from the
 * previous frame's result.
 */
#include "platform/render/CameraBrain.h"

#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"
#include "platform/render/Camera.h"
#include "platform/render/VirtualCamera.h"

#include <algorithm>
#include <cmath>

namespace engine {

VirtualCamera* CameraBrain::liveCamera() const {
    return live_.get();
}

// A camera that is already listed is left alone, so it appears once however often it is added.
void CameraBrain::add(VirtualCamera& vcam) {
    for (auto& r : cameras_)
        if (r.get() == &vcam) return;
    cameras_.emplace_back(&vcam);
}

void CameraBrain::remove(VirtualCamera& vcam) {
    cameras_.erase(std::remove_if(cameras_.begin(), cameras_.end(),
                                  [&](const Ref<VirtualCamera>& r) { return !r || r.get() == &vcam; }),
                   cameras_.end());
}

// With priorities 10, 10 and 5 and activation serials 3, 7 and 9, the camera with serial 7 wins:
// priority is compared first and the serial only settles ties.
VirtualCamera* CameraBrain::pickLive() {
    VirtualCamera* best = nullptr;
    for (auto& r : cameras_) {
        VirtualCamera* v = r.get();
        if (!v || !v->isActiveAndEnabled()) continue;
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationSerial() > best->activationSerial()))
            best = v;
    }
    return best;
}

void CameraBrain::follow(VirtualCamera& vcam, float dt) {
    SceneObject* target = vcam.follow.get();
    if (!target) return;
    Transform& t = vcam.transform();
    Vector3 here = t.position();
    Vector3 goal = target->transform().position();
    // The camera keeps its own z, so following moves it in x and y only.
    goal = {goal.x + vcam.followOffset.x, goal.y + vcam.followOffset.y, here.z};
    if (vcam.followDamping > 0 && dt > 0) {
        // Exponential approach: after `followDamping` seconds about 95 % of the gap is closed.
        float k = 1.0f - std::exp(-3.0f * dt / vcam.followDamping);
        // With followDamping 0.3 and dt 0.1, k is 1 - e^-1, about 0.63. The gap left is multiplied
        // by e^(-3 dt / followDamping), so for a still target two half steps end where one full
        // step does, whatever the frame rate.
        goal = Vector3::LerpUnclamped(here, goal, k);
    }
    t.setPosition(goal);
}

void CameraBrain::update(float dt) {
    cameras_.erase(
        std::remove_if(cameras_.begin(), cameras_.end(), [](const Ref<VirtualCamera>& r) { return !r; }),
        cameras_.end());
    for (auto& r : cameras_)
        if (VirtualCamera* v = r.get(); v && v->isActiveAndEnabled()) follow(*v, dt);

    Camera* cam = Camera::main(engine_);
    VirtualCamera* live = pickLive();
    if (!cam) {
        // Without a main camera the choice is still recorded, so liveCamera() keeps answering.
        live_ = live;
        return;
    }
    Transform& ct = cam->transform();
    if (live != live_.get() || cam != driven_.get()) {
        // The first shot of a camera cuts; later changes blend from wherever the camera is now, so a blend
        // interrupted half-way carries on smoothly.
        bool first = !driven_ || cam != driven_.get() || !live_;
        // A negative blendTime means the default is used, while 0 is a real value and cuts.
        float blend = live ? (live->blendTime >= 0 ? live->blendTime : defaultBlend_) : 0.0f;
        blendDuration_ = first ? 0.0f : blend;
        blendElapsed_ = 0;
        fromPosition_ = ct.position();
        fromRotation_ = ct.rotation();
        fromSize_ = cam->orthographicSize;
        // These two are stored last because the test for a first shot above needs their old
        // values.
        live_ = live;
        driven_ = cam;
    }
    // With nothing live the main camera stays where it is. live_ is empty by now, so the next
    // virtual camera to become live cuts.
    if (!live) return;

    Transform& vt = live->transform();
    // A cut keeps t at 1, which lands straight on the shot. In a 2 second blend, 0.5 seconds in,
    // the ratio before easing is 0.25; it is capped at 1, so a finished blend goes on tracking the
    // live shot.
    float t = 1.0f;
    if (blendDuration_ > 0) {
        blendElapsed_ += dt;
        t = Mathf::SmoothStep(0.0f, 1.0f, std::min(1.0f, blendElapsed_ / blendDuration_));
    }
    const float aspect = cam->aspect();
    ct.setPosition(Vector3::LerpUnclamped(fromPosition_, live->shotPosition(aspect), t));
    ct.setRotation(Quaternion::Slerp(fromRotation_, vt.rotation(), t));
    cam->orthographicSize = Mathf::Lerp(fromSize_, live->shotSize(aspect), t);
}

} // namespace engine
