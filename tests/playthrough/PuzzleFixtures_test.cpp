// The disk puzzle and the note chart on their own fixture scenes, played through real touches by their
// playthrough scripts, and random play on both that never breaks them.
#include "support/RunVelun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Fixture {
    const char* folder;
    const char* scene;
    const char* solvedLine;
};
const Fixture kFixtures[] = {{"disks", "DiskPuzzle", "disks solved"},
                             {"notes", "NoteChart", "note chart solved"}};

std::string assets(const Fixture& f) {
    return "--assets '" + std::string(VELUN_TEST_DATA) + "/fixtures/" + f.folder + "' --scene " + f.scene;
}

TEST(PuzzleFixtures, EachPlaythroughSolvesItsPuzzleByTouch) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.scene);
        auto r = velun::test::runVelun("--headless --autoplay --frames 1800 --screen 1280x720 " + assets(f));
        EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        const std::string log = r.out + r.err;
        EXPECT_NE(log.find("[info] practice finished"), std::string::npos) << log;
        EXPECT_NE(log.find(std::string("[info] ") + f.solvedLine), std::string::npos) << log;
    }
}

TEST(PuzzleFixtures, RandomPlayNeverBreaksThem) {
    for (const Fixture& f : kFixtures)
        for (int seed : {1, 2, 3}) {
            SCOPED_TRACE(std::string(f.scene) + " seed " + std::to_string(seed));
            auto r = velun::test::runVelun("--headless --monkey 5000 --seed " + std::to_string(seed) + " " +
                                           assets(f));
            EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
        }
}

} // namespace
