#include "support/EngineFixture.h"

#include <atomic>
#include <unistd.h>

namespace velun::test {

std::string fixtureAssets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/assets";
}

std::filesystem::path tempDir(const std::string& name) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("velun-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

EngineFixture::EngineFixture(std::string assets, engine::EngineOptions options) {
    options.headless = true;
    options.assetsRoot = std::move(assets);
    if (options.prefsPath.empty()) options.prefsPath = (tempDir("prefs") / "prefs.json").string();
    engine = std::make_unique<engine::Engine>(options);
}

} // namespace velun::test
