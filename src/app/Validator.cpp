#include "app/Validator.h"

#include "platform/core/Engine.h"
#include "platform/data/SceneLoader.h"
#include "platform/services/Resources.h"

#include <cstdio>

namespace velun {

bool Validator::run(engine::Engine& engine) {
    std::vector<std::string> errors;
    int scenes = 0, templates = 0;
    for (const std::string& file : engine.resources().list("scenes", ".json")) {
        // "scenes/NAME.json" -> NAME
        std::string name = file.substr(7, file.size() - 7 - 5);
        engine.loader().validateScene(name, errors);
        ++scenes;
    }
    for (const std::string& file : engine.resources().list("Templates", ".json")) {
        engine.loader().validateTemplate(file.substr(0, file.size() - 5), errors);
        ++templates;
    }
    for (const char* single : {"GameManager"})
        if (engine.resources().exists(single)) {
            engine.loader().validateTemplate(single, errors);
            ++templates;
        }
    for (auto& e : errors)
        std::printf("%s\n", e.c_str());
    std::printf("validate: %d scenes, %d templates, %zu errors\n", scenes, templates, errors.size());
    return errors.empty();
}

} // namespace velun
