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
// A fresh temporary folder for one test. Every one lives in this process's own folder, which
// removeTempDirs() deletes when the tests are over.
std::filesystem::path tempDir(const std::string& name);
void removeTempDirs();

struct EngineFixture {
    explicit EngineFixture(std::string assets = fixtureAssets(), engine::EngineOptions options = {});
    ~EngineFixture();
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;
    engine::Engine& operator*() { return *engine; }
    engine::Engine* operator->() { return engine.get(); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine->step();
    }
    std::unique_ptr<engine::Engine> engine;

private:
    std::filesystem::path prefsDir_; // made for this engine when the options named no preferences file
};

} // namespace velun::test
