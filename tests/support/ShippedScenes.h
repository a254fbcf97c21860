#pragma once
// The scene files the game ships, for tests that run each one, and a test name for each.
#include <gtest/gtest.h>

#include <string>

namespace velun::test {

inline constexpr const char* kShippedScenes[] = {
    "2_Candles",         "3_LighthouseWheel", "6_NonInfinityLighthouse", "4_LighthouseShines",
    "RotationPuzzle1.1", "RotationPuzzle2.1", "RotationPuzzle3.1"};
// "RotationPuzzle1.1" reads "RotationPuzzle1_1" (gtest names hold no dots).
std::string sceneTestName(const ::testing::TestParamInfo<const char*>& info);

} // namespace velun::test
