// A steady frame of every shipped scene makes no heap allocation: the frame loop reuses what it grew.
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"
#include "support/counting/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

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

INSTANTIATE_TEST_SUITE_P(ShippedScenes, SteadyFrame, ::testing::ValuesIn(velun::test::kShippedScenes),
                         velun::test::sceneTestName);

} // namespace
