#pragma once
// The camera's speed values for one device class, read from a settings file at
// "CameraSettingsSO/RudodavaVavez/<device class>". Only the pan values are used so far; the zoom ones
// are kept so the files stay complete.
#include "core/Platform.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Log;
class Resources;
} // namespace engine

struct CameraSettings {
    float cameraStartSize = 5;
    float cameraMinZoom = 3;
    float cameraMaxZoom = 8;
    float panSpeed = 0.05f;         // scales the smoothing time of a pan (frames)
    float panSensitivity = 1.4286f; // gain on a drag measured in screens of world
    float zoomSpeed = 1;
    float zoomSensitivity = 0.1f;

    // "CameraSettingsSO/RudodavaVavez/Smartphone" and so on.
    static std::string ResourcePath(Platform platform);
    // Reads the file strictly: every one of the seven numbers, nothing else. Null, with one log line per
    // error ("file: /json/path: reason"), when the file is missing or bad.
    static std::optional<CameraSettings> Load(const engine::Resources& resources, engine::Log& log,
                                              Platform platform);
    static std::optional<CameraSettings> Parse(std::string_view text, const std::string& file,
                                               engine::Log& log);
};
