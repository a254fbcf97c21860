#pragma once
// A headless engine for tests: fixed 1/30 s frames, seed 1, fixture assets, a fresh preferences file.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/SceneManager.h"
#include "platform/scene/World.h"

#include <filesystem>
#include <memory>
#include <string>

namespace velun::test {

std::string fixtureAssets();
// A fresh temporary folder for one test.
std::filesystem::path tempDir(const std::string& name);

struct EngineFixture {
    explicit EngineFixture(std::string assets = fixtureAssets(), engine::EngineOptions options = {});
    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->step();
    }
    std::unique_ptr<engine::Engine> engine;
};

} // namespace velun::test
