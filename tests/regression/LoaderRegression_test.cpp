// Replays the regression corpus (tests/fixtures/regression/<loader>/) through the loaders in-process: each
// hostile input must end in a clean load or a clean refusal, never a crash, a hang or an escaping exception.
#include "LoaderHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velun::fuzz::Loader;
using velun::fuzz::LoaderHarness;
using velun::fuzz::Outcome;

namespace {

const fs::path kCorpus = fs::path(VELUN_TEST_DATA) / "fixtures" / "regression";

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Entry {
    Loader loader;
    fs::path path; // a file fed as the loader's input, or an assets folder laid over the shipped ones
};

void PrintTo(const Entry& e, std::ostream* os) {
    *os << e.path.string();
}

std::vector<Entry> corpus() {
    std::vector<Entry> entries;
    for (Loader loader : velun::fuzz::allLoaders()) {
        std::error_code ec;
        for (const auto& item : fs::directory_iterator(kCorpus / velun::fuzz::loaderName(loader), ec))
            entries.push_back({loader, item.path()});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    return entries;
}

std::string testName(const testing::TestParamInfo<Entry>& info) {
    std::string name = velun::fuzz::loaderName(info.param.loader) + "_" + info.param.path.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines)
        out += "\n  " + l;
    return out;
}

class LoaderRegression : public testing::TestWithParam<Entry> {};

TEST_P(LoaderRegression, EndsInALoadOrAnErrorThatSaysWhy) {
    const Entry& entry = GetParam();
    LoaderHarness harness(entry.loader);
    Outcome outcome;
    try {
        outcome = fs::is_directory(entry.path) ? harness.feedFolder(entry.path)
                                               : harness.feed(readFile(entry.path));
    } catch (const std::exception& e) {
        FAIL() << "an exception escaped the loader: " << e.what();
    }
    if (!outcome.loaded) {
        EXPECT_FALSE(outcome.messages.empty()) << "refused without a message";
    }
}

INSTANTIATE_TEST_SUITE_P(Corpus, LoaderRegression, testing::ValuesIn(corpus()), testName);

// The replay only proves something if the harness reaches each loader: a shipped file loads, a truncated
// one is refused with a message.
struct Shipped {
    Loader loader;
    std::string file; // relative to the source tree
};

void PrintTo(const Shipped& s, std::ostream* os) {
    *os << s.file;
}

class LoaderHarnessReach : public testing::TestWithParam<Shipped> {};

TEST_P(LoaderHarnessReach, LoadsTheShippedFileAndRefusesATruncatedOne) {
    const Shipped& s = GetParam();
    std::string text = readFile(fs::path(VELUN_SOURCE_DIR) / s.file);
    ASSERT_FALSE(text.empty()) << s.file;
    if (s.loader == Loader::Scene) {
        // The harness loads its input as the scene "Fuzz".
        const std::string name = "\"" + fs::path(s.file).stem().string() + "\"";
        text.replace(text.find(name), name.size(), "\"Fuzz\"");
    }
    LoaderHarness harness(s.loader);
    Outcome whole = harness.feed(text);
    EXPECT_TRUE(whole.loaded) << s.file << joined(whole.messages);
    Outcome cut = harness.feed(text.substr(0, text.size() / 2));
    EXPECT_FALSE(cut.loaded) << s.file;
    EXPECT_FALSE(cut.messages.empty()) << s.file;
}

INSTANTIATE_TEST_SUITE_P(
    Loaders, LoaderHarnessReach,
    testing::Values(Shipped{Loader::Scene, "assets/scenes/RotationPuzzle1.1.json"},
                    Shipped{Loader::Template, "assets/Templates/RotationPuzzle/Piece_T.json"},
                    Shipped{Loader::Controller, "assets/Animations/RotationPuzzle/Piece.controller.json"},
                    Shipped{Loader::Timeline, "assets/Timelines/Lighthouse/BeginCM.json"},
                    Shipped{Loader::Bank, "assets/audio/bank.json"},
                    Shipped{Loader::Level, "assets/Levels/RotationPieces/level_1.json"},
                    Shipped{Loader::Camera, "assets/CameraSettingsSO/RudodavaVavez/Tablet.json"},
                    Shipped{Loader::Fonts, "assets/fonts/fonts.json"},
                    Shipped{Loader::Input, "tests/playthrough/RotationPuzzle1.1.json"},
                    Shipped{Loader::Prefs, "tests/fixtures/regression/prefs/store.json"}),
    [](const testing::TestParamInfo<Shipped>& info) { return velun::fuzz::loaderName(info.param.loader); });

} // namespace
