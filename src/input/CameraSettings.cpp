#include "input/CameraSettings.h"

#include "platform/core/Log.h"
#include "platform/services/Resources.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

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
    auto settings = Parse(*text, path + ".json", log);
    if (!settings) log.warn("CameraSettings: " + path + " is broken; default camera settings used");
    return settings;
}

std::optional<CameraSettings> CameraSettings::Parse(std::string_view text, const std::string& file,
                                                    engine::Log& log) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded()) {
        log.error(file + ": /: malformed JSON");
        return std::nullopt;
    }
    if (!j.is_object()) {
        log.error(file + ": /: expected an object of camera settings");
        return std::nullopt;
    }
    CameraSettings s;
    const std::vector<std::pair<const char*, float*>> fields = {
        {"cameraStartSize", &s.cameraStartSize}, {"cameraMinZoom", &s.cameraMinZoom},
        {"cameraMaxZoom", &s.cameraMaxZoom},     {"panSpeed", &s.panSpeed},
        {"panSensitivity", &s.panSensitivity},   {"zoomSpeed", &s.zoomSpeed},
        {"zoomSensitivity", &s.zoomSensitivity}};
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (auto& [name, member] : fields)
            known = known || it.key() == name;
        if (!known) {
            log.error(file + ": /" + it.key() + ": unknown field \"" + it.key() + "\"");
            ok = false;
        }
    }
    for (auto& [name, member] : fields) {
        auto it = j.find(name);
        if (it == j.end()) {
            log.error(file + ": /" + name + ": missing");
            ok = false;
        } else if (!it->is_number()) {
            log.error(file + ": /" + name + ": expected a number, found " + it->type_name());
            ok = false;
        } else {
            *member = it->get<float>();
        }
    }
    if (!ok) return std::nullopt;
    return s;
}
