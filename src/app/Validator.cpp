#include "app/Validator.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/input/InputScript.h"
#include "platform/services/Resources.h"
#include "presentation/Translations.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>

namespace velun {

namespace {

// A template file holds exactly {"object": {...}}; other JSON files (levels, settings, translations,
// timelines) are read by their own loaders when they are used.
bool isTemplate(engine::Engine& engine, const std::string& file) {
    auto text = engine.resources().readText(file);
    if (!text) return false;
    auto j = nlohmann::json::parse(*text, nullptr, false, true);
    return j.is_object() && j.size() == 1 && j.contains("object");
}

} // namespace

bool Validator::run(engine::Engine& engine) {
    std::vector<std::string> errors;
    int scenes = 0, templates = 0, scripts = 0;
    for (const std::string& file : engine.resources().list("scenes", ".json")) {
        // "scenes/NAME.json" -> NAME
        std::string name = file.substr(7, file.size() - 7 - 5);
        engine.loader().validateScene(name, errors);
        ++scenes;
    }
    for (const std::string& file : engine.resources().list("", ".json")) {
        if (file.rfind("scenes/", 0) == 0 || !isTemplate(engine, file)) continue;
        engine.loader().validateTemplate(file.substr(0, file.size() - 5), errors);
        ++templates;
    }
    // Animation clips and controllers ("*.controller.json") under Animations/, timelines under Timelines/.
    int animations = 0;
    for (const std::string& file : engine.resources().list("Animations", ".json")) {
        std::string path = file.substr(0, file.size() - 5);
        if (path.ends_with(".controller"))
            engine.animation().validateController(path, errors);
        else
            engine.animation().validateClip(path, errors);
        ++animations;
    }
    for (const std::string& file : engine.resources().list("Timelines", ".json")) {
        engine.animation().validateTimeline(file.substr(0, file.size() - 5), errors);
        ++animations;
    }
    // Playthrough scripts, wherever --autoplay looks for them.
    std::vector<std::filesystem::path> scriptDirs{engine.resources().root() / "playthrough"};
    if (engine.resources().root() == std::filesystem::path(VELUN_DEFAULT_ASSETS))
        scriptDirs.push_back(std::filesystem::path(VELUN_SOURCE_DIR) / "tests" / "playthrough");
    for (auto& dir : scriptDirs) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) continue;
        for (auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string err;
            if (!engine::InputScript::load(entry.path().string(), err)) errors.push_back(err);
            ++scripts;
        }
    }
    for (std::string& e : Translations::validate(engine.resources()))
        errors.push_back(std::move(e));
    for (auto& e : errors)
        std::printf("%s\n", e.c_str());
    std::printf("validate: %d scenes, %d templates, %d animation files, %d scripts, %zu errors\n", scenes,
                templates, animations, scripts, errors.size());
    return errors.empty();
}

} // namespace velun
