#pragma once
// The scene files the game ships, for tests that run each one, and a test name for each.
#include <gtest/gtest.h>

#include <string>

namespace velun::test {

inline constexpr const char* kShippedScenes[] = {
    "1. OpenScene",
    "ChooseLevel",
    "Credits",
    "0_Prologue",
    "1_TittleVelun",
    "2_Candles",
    "3_LighthouseWheel",
    "4_LighthouseShines",
    "5_Eye",
    "6_NonInfinityLighthouse",
    "RotationPuzzle1.1",
    "RotationPuzzle2.1",
    "RotationPuzzle3.1",
    "8_LighthouseBreaking",
    "9_FloatingCastle",
    "99_DanceDanceRevolution",
};
// "RotationPuzzle1.1" reads "RotationPuzzle1_1", "1. OpenScene" "1__OpenScene" (gtest names hold no dots
// or spaces).
std::string sceneTestName(const ::testing::TestParamInfo<const char*>& info);

} // namespace velun::test
