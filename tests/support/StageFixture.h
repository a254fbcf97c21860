#pragma once
// A headless engine on the shipped assets for tests that play a stage the way the player does: objects by
// path, the interaction switch, presses on interactables, and stepping until the story gets somewhere.
#include "support/EngineFixture.h"

#include <functional>
#include <string>

class InteractableController;

namespace velun::test {

struct StageFixture : EngineFixture {
    explicit StageFixture(engine::EngineOptions options = {});

    // The object at the path, active or not.
    engine::SceneObject* find(const std::string& path);
    bool active(const std::string& path);
    bool interaction() const;
    // Steps until the condition holds; false if it never did within the frames given.
    bool stepUntil(const std::function<bool()>& done, int frames);
    InteractableController* interactable(const std::string& path);
    // Presses and releases the interactable at the path as the input controller does, then ends the frame.
    // False when there is none.
    bool press(const std::string& path);
};

} // namespace velun::test
