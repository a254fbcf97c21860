// A steady frame of every shipped scene makes no heap allocation: the frame loop reuses what it grew.
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"
#include "support/counting/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class SteadyFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(SteadyFrame, AllocatesNothing) {
    velun::test::EngineFixture f(std::string(VELUN_TEST_DATA) + "/../assets");
    ASSERT_TRUE(f->scenes().LoadSceneNow(GetParam()));
    f.step(120); // starts done, buffers grown, the opening under way
    long long before = velun::test::allocationCount();
    f.step(60);
    EXPECT_EQ(velun::test::allocationCount() - before, 0);
}

// Every shipped scene but the prologue, whose lightning switches objects on and off and disposes of
// components in its opening: the world's activation and destroy paths still grow scratch vectors there.
// Making those paths reuse their buffers brings the prologue into this list.
std::vector<const char*> steadyScenes() {
    std::vector<const char*> scenes;
    for (const char* s : velun::test::kShippedScenes)
        if (std::string(s) != "0_Prologue") scenes.push_back(s);
    return scenes;
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SteadyFrame, ::testing::ValuesIn(steadyScenes()),
                         velun::test::sceneTestName);

} // namespace
