#pragma once
// A shot the main camera can take: a position (its object's, or a followed object's plus an offset), an
// orthographic size and a priority. The camera brain puts the main camera on the live one, the active
// virtual camera of highest priority (ties: the one activated last), with a cut or a short blend.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace engine {

class VirtualCamera : public Component {
public:
    int priority = 10;
    // When set, this object moves each late step to the target's x and y plus `followOffset`; its own z
    // (the camera distance) stays.
    Ref<SceneObject> follow;
    Vector2 followOffset{};
    // Seconds to close most of the gap to the target (0: rigidly attached).
    float followDamping = 0;
    float orthographicSize = 5;
    // The world area around this camera's position that must stay in view (0: none). The shot's size grows
    // past `orthographicSize` until the area fits the output's aspect ratio. On a portrait output
    // (taller than wide) `portraitFitSize`, when set, is used instead, centred at `portraitOffset`.
    Vector2 fitSize{};
    Vector2 portraitFitSize{};
    Vector2 portraitOffset{};
    // Seconds of the blend when this camera goes live; below 0 the brain's default.
    float blendTime = -1;

    // The shot's centre and orthographic size on an output of the given aspect ratio (width / height).
    Vector3 shotPosition(float aspect) const;
    float shotSize(float aspect) const;

    // Whether the brain has the main camera on this one now.
    bool isLive() const;
    // When this camera was last activated (larger is later); ties of priority go to the later.
    long long activationSerial() const { return activation_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    long long activation_ = -1;
};

} // namespace engine
