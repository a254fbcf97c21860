/*
 * Feeds small JSON texts to StrictJson and compares the whole error message, so wording, path,
 * line and column are all fixed here. The later tests parse a valid document, wrap its root in a
 * DataNode and query it through a JsonReader, which adds its failures to a vector owned by the
 * test. That vector is then compared in call order, so moving a query means moving its expected
 * message too.
 */
#include "platform/data/JsonReader.h"
#include "platform/data/StrictJson.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>

using namespace engine;

namespace {

// Nests inner in arrays: deep(2, "0") gives [[0]].
std::string deep(int levels, const std::string& inner) {
    return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
}

} // namespace

TEST(StrictJson, RefusesWhatNoLoaderCouldUse) {
    struct Case {
        // Columns count from 1 and point at the first character of the number. Paths are JSON
        // Pointers, so inside a key "/" is written ~1 and "~" is written ~0.
        std::string text, error;
    } cases[] = {
        {R"({"a": {"b": [1, 1e999]}})",
         "f.json: /a/b/1: line 1, column 17: the number 1e999 is out of range"},
        {R"([-1e400])", "f.json: /0: line 1, column 2: the number -1e400 is out of range"},
        {R"({"desc/ription": {"x~y": 1e999}})",
         "f.json: /desc~1ription/x~0y: line 1, column 26: the number 1e999 is out of range"},
        {R"({"a": 1, "a": 2})", "f.json: /a: the key \"a\" is given twice"},
        {"{\"events\": [\n", "f.json: /events/0: line 2, column 1: invalid JSON (syntax error while parsing "
                             "value - unexpected end of input; expected '[', '{', or a literal)"},
        {deep(257, "0"), "f.json: " +
                             [] {
                                 std::string p;
                                 // The outermost array has the empty path and each array inside it
                                 // adds one "/0", so the 257th array, the first one too deep, sits
                                 // 256 steps down.
                                 for (int i = 0; i < 256; ++i)
                                     p += "/0";
                                 return p;
                             }() +
                             ": nested deeper than 256 levels"},
        {deep(100000, ""), ""}, // checked by prefix below: no stack is spent on the depth
    };
    for (const Case& c : cases) {
        std::string error;
        // The text is cut to 40 characters because the deepest case would print 200,000 brackets
        // on a failure.
        EXPECT_EQ(StrictJson::parse(c.text, "f.json", error), nullptr) << c.text.substr(0, 40);
        if (c.error.empty())
            EXPECT_NE(error.find("nested deeper than 256 levels"), std::string::npos) << error.substr(0, 200);
        else
            EXPECT_EQ(error, c.error);
    }
}

TEST(StrictJson, ReadsCommentsAndTheDeepestAllowedNesting) {
    std::string error;
    auto doc =
        StrictJson::parse("// a note\n{\"a\": /* here */ [1.5, 2, \"x\", null, true, 1e308]}", "f", error);
    ASSERT_NE(doc, nullptr) << error;
    // The comments are gone from the output, and 1e308, close to the largest double, is still
    // accepted as finite.
    EXPECT_EQ(doc->dump(), R"({"a":[1.5,2,"x",null,true,1e+308]})");
    // 256 levels is the exact limit: the 257 in the test above is refused.
    EXPECT_NE(StrictJson::parse(deep(256, "0"), "f", error), nullptr) << error;
}

TEST(StrictJson, FilesMustBeRegularAndSmall) {
    std::string text, error;
    EXPECT_FALSE(StrictJson::readFile("/no/such/file.json", text, error));
    EXPECT_EQ(error, "/no/such/file.json: /: file not found");
    // The device exists and can be opened but has no end, so it has to be refused by its kind, not
    // by reading it.
    EXPECT_FALSE(StrictJson::readFile("/dev/zero", text, error));
    EXPECT_EQ(error, "/dev/zero: /: not a regular file");
}

TEST(JsonReader, RangesAndKindsNameThePathAndTheReason) {
    std::string error;
    auto doc = StrictJson::parse(
        R"({"v": 17, "neg": -3, "f": 2.5, "s": "x", "big": 18446744073709551615, "extra": 0})", "f.json",
        error);
    ASSERT_NE(doc, nullptr) << error;
    DataNode root(doc.get(), "");
    std::vector<std::string> errors;
    JsonReader r("f.json", errors);
    double d = 0;
    long long i = 0;
    float fl = 0;
    // Both bounds are inclusive, as the message's "from 0 to 16" says, and 17 is one past the
    // upper one.
    EXPECT_FALSE(r.numberIn(root, "v", d, 0, 16));
    EXPECT_TRUE(r.numberIn(root, "f", fl, 0, 16));
    EXPECT_EQ(fl, 2.5f);
    EXPECT_FALSE(r.integerIn(root, "f", i, 0, 10));
    // This is 2^64 - 1, more than a long long holds. Narrowed before the range check it would
    // become -1, and the message would show the wrong number.
    EXPECT_FALSE(r.integerIn(root, "big", i, 0, 10));
    EXPECT_FALSE(r.integerIn(root, "neg", i, 0, 10));
    EXPECT_FALSE(r.number(root, "s", d));
    // The last argument makes the member required; without it, as in the next call, an absent
    // member succeeds and adds no error.
    EXPECT_FALSE(r.numberIn(root, "missing", d, 0, 1, true));
    EXPECT_TRUE(r.numberIn(root, "absent", d, 0, 1)) << "an optional member may be left out";
    // The list names every member of the document but "extra", which is therefore the one
    // reported.
    EXPECT_FALSE(r.keys(root, {"v", "neg", "f", "s", "big"}));
    EXPECT_EQ(errors, (std::vector<std::string>{
                          "f.json: /v: expected a number from 0 to 16, found 17",
                          "f.json: /f: expected a whole number from 0 to 10, found 2.5",
                          "f.json: /big: expected a whole number from 0 to 10, found 1.84467e+19",
                          "f.json: /neg: expected a whole number from 0 to 10, found -3",
                          "f.json: /s: expected a number, found a string",
                          "f.json: /: missing \"missing\"",
                          "f.json: /extra: unknown key \"extra\"",
                      }));
    EXPECT_FALSE(r.ok());
}

TEST(JsonReader, FirstErrorModeStopsAtTheFirstFailure) {
    std::string error;
    auto doc = StrictJson::parse(R"({"a": "x", "b": "y"})", "f.json", error);
    DataNode root(doc.get(), "");
    std::vector<std::string> errors;
    JsonReader r("f.json", errors, JsonReader::Mode::FirstError);
    bool reachedSecond = false;
    // In this mode the failing number call leaves the lambda at once, so the line after it is not
    // reached and run returns false. Loader code can then skip checking each result.
    EXPECT_FALSE(r.run([&] {
        double d;
        r.number(root, "a", d);
        reachedSecond = true;
    }));
    EXPECT_FALSE(reachedSecond);
    EXPECT_EQ(errors, std::vector<std::string>{"f.json: /a: expected a number, found a string"});
}
