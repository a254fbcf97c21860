#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// The temporary folders the tests made go when the run is over, passed or failed.
struct TempDirCleanup : ::testing::Environment {
    void TearDown() override { velun::test::removeTempDirs(); }
};

} // namespace

int main(int argc, char** argv) {
    // Tests never open a real window or sound device.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new TempDirCleanup);
    return RUN_ALL_TESTS();
}
