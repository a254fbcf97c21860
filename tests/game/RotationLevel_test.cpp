/*
 * Feeds small JSON boards to RotationLevel::Parse and checks that it returns either a complete
 * level or no level plus a list of errors. Each message has to start with the source name and the
 * place in the document where the problem lies. A final parse of the good board checks the values
 * read.
 */
#include "puzzles/RotationLevel.h"

#include <gtest/gtest.h>

TEST(RotationLevel, ReadsAWholeBoardOrNothingWithEveryErrorPlaced) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> errors; // the start of each message; none: the level reads
    } cases[] = {
        {"two by one", R"({"height": 1, "width": 2, "pieces": [[0, 1], [3]]})", {}},
        {"unknown key",
         R"({"height": 1, "width": 1, "pieces": [[0]], "widht": 1})",
         {"l.json: /widht: unknown key \"widht\""}},
        {"missing width", R"({"height": 1, "pieces": []})", {"l.json: /: missing \"width\""}},
        {"zero height",
         R"({"height": 0, "width": 1, "pieces": []})",
         {"l.json: /height: expected a whole number from 1 to 1024, found 0"}},
        {"too many cells",
         R"({"height": 40, "width": 40, "pieces": []})",
         {"l.json: /: a board of 40 x 40 is larger than 1024 cells"}},
        {"too few entries",
         R"({"height": 2, "width": 2, "pieces": [[0], [0], [0]]})",
         {"l.json: /pieces: 3 entries for a board of 4 cells"}},
        {"bad entries",
         R"({"height": 1, "width": 3, "pieces": [0, [1.5], [1, 4]]})",
         {"l.json: /pieces/0: expected [colour number, taps]",
          "l.json: /pieces/1/0: expected a whole number from -1 to 1024, found 1.5",
          "l.json: /pieces/2/1: expected a whole number from 0 to 3, found 4"}},
        {"not JSON", "{\"height\": 1,", {"l.json: /height: line 1, column 14: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> errors;
        auto level = RotationLevel::Parse(c.text, "l.json", errors);
        // A level comes back exactly when no error is expected, so a board with even one bad entry
        // is refused whole.
        EXPECT_EQ(level.has_value(), c.errors.empty());
        // Stops here on a different count, because the loop below indexes both lists with the same
        // i.
        ASSERT_EQ(errors.size(), c.errors.size()) << (errors.empty() ? "" : errors[0]);
        for (size_t i = 0; i < errors.size(); ++i)
            EXPECT_EQ(errors[i].substr(0, c.errors[i].size()), c.errors[i]);
    }
    std::vector<std::string> errors;
    // Relies on the valid board staying first in the table. Its pieces [0, 1] and [3] give the
    // colours 0 and 3; the second leaves out its taps and still reads.
    auto level = RotationLevel::Parse(cases[0].text, "l.json", errors);
    ASSERT_TRUE(level);
    EXPECT_EQ(level->height, 1);
    EXPECT_EQ(level->width, 2);
    EXPECT_EQ(level->colors, (std::vector<int>{0, 3}));
}
