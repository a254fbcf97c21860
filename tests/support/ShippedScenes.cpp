/*
 * Makes a parameter's test name by replacing its dots with underscores.
 */
#include "support/ShippedScenes.h"

std::string velun::test::sceneTestName(const ::testing::TestParamInfo<const char*>& info) {
    std::string n = info.param;
    for (char& c : n)
        if (c == '.') c = '_';
    return n;
}
