/*
 * Loads the camera values of one device class from JSON, all or nothing. Load finds the text
 * through ResourcePath and hands it to Parse, which logs what is wrong and returns a value only
 * when no error was found. The caller gets a complete set or null, and picks its own fallback.
 */
#include "input/CameraSettings.h"

#include "platform/core/Log.h"
#include "platform/services/Resources.h"

#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"

#include <utility>
#include <vector>

namespace {
// Speeds and zoom sizes; anything larger is a broken file.
constexpr double kMaxValue = 1e6;
} // namespace

std::string CameraSettings::ResourcePath(Platform platform) {
    return std::string("CameraSettingsSO/RudodavaVavez/") + PlatformName(platform);
}

std::optional<CameraSettings> CameraSettings::Load(const engine::Resources& resources, engine::Log& log,
                                                   Platform platform) {
    const std::string path = ResourcePath(platform);
    auto text = resources.readText(path);
    if (!text) {
        log.warn("CameraSettings: " + path + " is missing; default camera settings used");
        return std::nullopt;
    }
    // The resource path carries no extension; .json is added only to name the file in messages.
    auto settings = Parse(*text, path + ".json", log);
    // Parse has already logged the causes; this line adds what is used instead.
    if (!settings) log.warn("CameraSettings: " + path + " is broken; default camera settings used");
    return settings;
}

std::optional<CameraSettings> CameraSettings::Parse(std::string_view text, const std::string& file,
                                                    engine::Log& log) {
    std::string error;
    auto doc = engine::StrictJson::parse(text, file, error);
    if (!doc) {
        log.error(error);
        return std::nullopt;
    }
    // root reads from doc, so doc has to live until the last number is read.
    engine::DataNode root(doc.get(), "");
    std::vector<std::string> errors;
    engine::JsonReader r(file, errors);
    CameraSettings s;
    if (r.object(root, "an object of camera settings")) {
        r.keys(root, {"cameraStartSize", "cameraMinZoom", "cameraMaxZoom", "panSpeed", "panSensitivity",
                      "zoomSpeed", "zoomSensitivity"});
        // These names and the key list above must match: a name only in the list would be accepted
        // but never read, and one only here would be refused as an unknown key.
        const std::pair<const char*, float*> fields[] = {
            {"cameraStartSize", &s.cameraStartSize}, {"cameraMinZoom", &s.cameraMinZoom},
            {"cameraMaxZoom", &s.cameraMaxZoom},     {"panSpeed", &s.panSpeed},
            {"panSensitivity", &s.panSensitivity},   {"zoomSpeed", &s.zoomSpeed},
            {"zoomSensitivity", &s.zoomSensitivity}};
        for (auto& [name, member] : fields)
            r.numberIn(root, name, *member, -kMaxValue, kMaxValue, true);
    }
    for (const std::string& e : errors)
        log.error(e);
    // Errors are gathered first, so one run reports them together. By now s may be half filled,
    // and it is dropped whole.
    if (!errors.empty()) return std::nullopt;
    return s;
}
