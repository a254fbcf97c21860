#pragma once
// Shared set-up of the game spine tests: an engine on the spine fixture assets.
#include "support/EngineFixture.h"

#include <string>

namespace spine_test {

inline std::string assets() {
    return std::string(VELUN_TEST_DATA) + "/fixtures/spine";
}

struct Spine : velun::test::EngineFixture {
    Spine() : velun::test::EngineFixture(assets()) {}
};

} // namespace spine_test
