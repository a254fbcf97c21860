#pragma once
// An orthographic camera: it looks along +z from its object's position, shows `orthographicSize` world units
// above and below its centre, and draws the world's renderers into the screen or into a named render texture.
// It also answers the conversions between screen pixels (y up from the bottom-left), viewport units and
// world points. On a resize the vertical extent stays and the horizontal one follows the aspect.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/CameraView.h"
#include "platform/render/Ray.h"
#include "platform/scene/Component.h"

#include <string>

namespace engine {

class Engine;

enum class CameraClearFlags { SolidColor = 0, Nothing = 1 };

class Camera : public Component {
public:
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    // Screen cameras draw in increasing depth; render-texture cameras all draw before them.
    float depth = 0;
    Color backgroundColor = Color::fromBytes(49, 77, 121);
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Layer bits of the objects this camera draws.
    int cullingMask = -1;
    // A render texture name: the camera draws into it instead of the screen. Made on first use at
    // targetWidth x targetHeight (0: the screen's size) unless the scene renderer already has one so named.
    std::string targetTexture;
    int targetWidth = 0;
    int targetHeight = 0;

    // The enabled camera on an active object tagged "MainCamera" (the first created); null if none.
    static Camera* main(Engine& engine);

    // The output size in pixels: the target texture's, else the screen's (engine.device()).
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // The projection onto the camera's output, or onto an output of the given size.
    CameraView view() const;
    CameraView view(float outputWidth, float outputHeight) const;

    // Screen points are pixels of the output, y up from the bottom-left; z is the distance from the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // From the near plane under the screen point, along the camera's view axis (+z unrotated).
    Ray ScreenPointToRay(Vector3 screen) const;

    // Order among cameras of equal depth.
    long long serial() const { return serial_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    long long serial_ = -1;
};

} // namespace engine
