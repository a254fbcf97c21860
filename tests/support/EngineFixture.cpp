/*
 * Builds headless engines for tests and hands out temporary folders under one root named after the
 * process id. A fixture makes a preferences folder only when the options name no file, and deletes
 * it after the engine has gone. Other folders stay until their user or removeTempDirs() deletes
 * them.
 */
#include "support/EngineFixture.h"

#include <atomic>
#include <unistd.h>

namespace velun::test {

std::string fixtureAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/assets";
}

namespace {

std::filesystem::path processTempRoot() {
    return std::filesystem::temp_directory_path() / ("velun-test-" + std::to_string(getpid()));
}

} // namespace

std::filesystem::path tempDir(const std::string& name) {
    // Two requests for the same name get separate folders, such as "0-prefs" and "1-prefs".
    static std::atomic<int> counter{0};
    auto dir = processTempRoot() / (std::to_string(counter++) + "-" + name);
    // Process ids are reused, so a folder left by an earlier run could otherwise bring its files
    // into this test.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void removeTempDirs() {
    std::error_code ec;
    std::filesystem::remove_all(processTempRoot(), ec);
}

EngineFixture::EngineFixture(std::string assets, engine::EngineOptions options) {
    options.headless = true;
    options.assetsRoot = std::move(assets);
    if (options.prefsPath.empty()) {
        prefsDir_ = tempDir("prefs");
        options.prefsPath = (prefsDir_ / "prefs.json").string();
    }
    engine = std::make_unique<engine::Engine>(options);
}

EngineFixture::~EngineFixture() {
    engine.reset(); // the engine may still write its preferences on the way out
    if (!prefsDir_.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(prefsDir_, ec);
    }
}

} // namespace velun::test
