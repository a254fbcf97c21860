#include "LoaderHarness.h"

#include "input/CameraSettings.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBank.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/SceneManager.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputScript.h"
#include "platform/render/FontTable.h"
#include "platform/scene/World.h"
#include "platform/services/AtomicFile.h"
#include "platform/services/Preferences.h"
#include "platform/services/Resources.h"
#include "puzzles/SC_RotationPuzzle.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

namespace velun::fuzz {

namespace fs = std::filesystem;

namespace {

// Frames a scene, a template or an input script is played for once loaded: enough for the creation steps,
// the first fixed steps of physics and the first gestures, short enough to keep thousands of inputs a second.
constexpr int kFramesPlayed = 3;
constexpr double kFrameSeconds = 1.0 / 30;
// Clips and timelines last seconds: their frames are longer, so that a few of them reach the end.
constexpr double kAnimatedSeconds = 2.5;
// Synthesised audio is rendered only while an input's sources stay this short in total (seconds of sound):
// the long ones are valid but would spend the fuzzer's time on arithmetic it has already seen.
constexpr double kRenderedSecondsBudget = 2.0;
// The puzzle scene whose stage reads the level files.
constexpr const char* kLevelScene = "RotationPuzzle1.1";
constexpr const char* kLevelPrefix = "Levels/RotationPieces/level_";

void writeFile(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

fs::path freshFolder(Loader loader) {
    static std::atomic<int> counter{0};
    fs::path dir = fs::temp_directory_path() / ("velun-loader-" + loaderName(loader) + "-" +
                                                std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string genericPath(const fs::path& p) {
    return p.lexically_normal().generic_string();
}

bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string withoutJson(std::string_view s) {
    return std::string(endsWith(s, ".json") ? s.substr(0, s.size() - 5) : s);
}

// Where each loader's files live in an assets folder: the file a single input is written to, and the folder
// and ending of the files it reads in an overlay.
struct Kind {
    Loader loader;
    const char* name;
    const char* input;
    const char* folder;
    const char* suffix;
};

constexpr Kind kKinds[] = {
    {Loader::Scene, "scene", "scenes/Fuzz.json", "scenes/", ".json"},
    {Loader::Template, "template", "Templates/Fuzz.json", "Templates/", ".json"},
    {Loader::Controller, "controller", "Animations/Fuzz.controller.json", "Animations/", ".controller.json"},
    {Loader::Timeline, "timeline", "Timelines/Fuzz.json", "Timelines/", ".json"},
    {Loader::Bank, "bank", "audio/bank.json", "audio/bank.json", ""},
    // The stage of the level scene plays level 1.
    {Loader::Level, "level", "Levels/RotationPieces/level_1.json", kLevelPrefix, ".json"},
    {Loader::Camera, "camera", "CameraSettingsSO/RudodavaVavez/Tablet.json",
     "CameraSettingsSO/RudodavaVavez/", ".json"},
    {Loader::Fonts, "fonts", "fonts/fonts.json", "fonts/fonts.json", ""},
    // Scripts and stores are read from anywhere: an overlay is all of them.
    {Loader::Input, "input", "playthrough/Fuzz.json", "", ".json"},
    {Loader::Prefs, "prefs", "prefs/prefs.json", "", ".json"},
};

const Kind& kindOf(Loader loader) {
    for (const Kind& k : kKinds)
        if (k.loader == loader) return k;
    throw std::logic_error("no such loader");
}

} // namespace

const std::vector<Loader>& allLoaders() {
    static const std::vector<Loader> all = [] {
        std::vector<Loader> v;
        for (const Kind& k : kKinds)
            v.push_back(k.loader);
        return v;
    }();
    return all;
}

std::string loaderName(Loader loader) {
    return kindOf(loader).name;
}

std::optional<Loader> loaderFromName(std::string_view name) {
    for (Loader l : allLoaders())
        if (loaderName(l) == name) return l;
    return std::nullopt;
}

LoaderHarness::LoaderHarness(Loader loader) : loader_(loader), root_(freshFolder(loader)) {
    fs::copy(VELUN_DEFAULT_ASSETS, root_ / "assets", fs::copy_options::recursive);
    engine::EngineOptions options;
    options.headless = true;
    options.assetsRoot = (root_ / "assets").string();
    options.prefsPath = (root_ / "engine-prefs.json").string();
    options.render = engine::EngineRender::None;
    engine_ = std::make_unique<engine::Engine>(options);
    if (loader_ == Loader::Level) {
        // The stage reads its level when it starts; later inputs are read again by the same stage.
        engine_->scenes().LoadSceneNow(kLevelScene);
        engine_->step();
    }
    engine_->log().clearCaptured();
}

LoaderHarness::~LoaderHarness() {
    engine_.reset();
    std::error_code ec;
    fs::remove_all(root_, ec);
}

std::string LoaderHarness::fixedResource() const {
    return kindOf(loader_).input;
}

std::vector<std::string> LoaderHarness::resourcesIn(const fs::path& overlay) const {
    std::vector<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(overlay, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec || !it->is_regular_file()) continue;
        std::string rel = genericPath(fs::relative(it->path(), overlay));
        const Kind& kind = kindOf(loader_);
        bool mine = startsWith(rel, kind.folder) && endsWith(rel, kind.suffix);
        if (mine) found.push_back(rel);
    }
    std::sort(found.begin(), found.end());
    return found;
}

Outcome LoaderHarness::feed(std::string_view bytes) {
    const std::string resource = fixedResource();
    writeFile(root_ / "assets" / resource, bytes);
    return run(resource);
}

Outcome LoaderHarness::feedFolder(const fs::path& overlay) {
    fs::copy(overlay, root_ / "assets", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    Outcome all;
    all.loaded = true;
    for (const std::string& resource : resourcesIn(overlay)) {
        Outcome one = run(resource);
        all.loaded = all.loaded && one.loaded;
        all.messages.insert(all.messages.end(), one.messages.begin(), one.messages.end());
    }
    return all;
}

void LoaderHarness::collectLog(Outcome& out) {
    engine::Log& log = engine_->log();
    out.messages.insert(out.messages.end(), log.lines().begin(), log.lines().end());
    // The capture would otherwise grow with every input of a long fuzzing run.
    log.clearCaptured();
}

Outcome LoaderHarness::run(const std::string& resource) {
    engine::Engine& e = *engine_;
    const fs::path file = root_ / "assets" / resource;
    const std::string path = withoutJson(resource);
    Outcome out;
    e.loader().clearCache();
    e.animation().clearCache();
    switch (loader_) {
    case Loader::Scene: {
        // "scenes/NAME.json" -> NAME
        const std::string name = path.substr(path.find('/') + 1);
        out.loaded = e.loader().validateScene(name, out.messages) && e.scenes().LoadSceneNow(name);
        play(out.loaded, kFramesPlayed * kFrameSeconds);
        break;
    }
    case Loader::Template:
        out.loaded = e.loader().validateTemplate(path, out.messages) && e.Instantiate(path) != nullptr;
        play(out.loaded, kFramesPlayed * kFrameSeconds);
        break;
    case Loader::Controller:
        // A controller that reads runs on the animator of a lit window, whose clips have things to move.
        out.loaded = e.animation().validateController(path, out.messages) &&
                     host(R"({"object": {"template": "Templates/Lighthouse/Window", "components": [)"
                          R"({"type": "Animator", "controller": ")" +
                          path + "\"}]}}");
        play(out.loaded, kAnimatedSeconds);
        break;
    case Loader::Timeline:
        out.loaded = e.animation().validateTimeline(path, out.messages) &&
                     host(R"({"object": {"name": "Director", "components": [)"
                          R"({"type": "CinematicDirector", "timeline": ")" +
                          path + "\"}]}}");
        play(out.loaded, kAnimatedSeconds);
        break;
    case Loader::Bank: {
        std::string error;
        auto bank = engine::AudioBank::load(file.string(), error);
        out.loaded = bank != nullptr;
        if (!bank) {
            out.messages.push_back(error);
            break;
        }
        double seconds = 0;
        for (size_t i = 0; i < bank->sourceCount(); ++i)
            seconds += bank->sourceDesc(int(i)).file.empty() ? bank->sourceDesc(int(i)).seconds : 0.0;
        if (seconds <= kRenderedSecondsBudget) bank->prepareAll();
        break;
    }
    case Loader::Level:
        out = runLevel(path);
        break;
    case Loader::Camera:
        out.loaded = CameraSettings::Parse(readFile(file), resource, e.log()).has_value();
        break;
    case Loader::Fonts: {
        engine::FontTable table;
        out.loaded = table.loadFile(file.string(), e.log());
        break;
    }
    case Loader::Input:
        out = runInput(readFile(file), file.string());
        break;
    case Loader::Prefs:
        out = runPrefs(file);
        break;
    }
    collectLog(out);
    return out;
}

bool LoaderHarness::host(const std::string& templateText) {
    writeFile(root_ / "assets" / "Templates" / "FuzzHost.json", templateText);
    engine_->loader().clearCache();
    return engine_->Instantiate("Templates/FuzzHost") != nullptr;
}

void LoaderHarness::play(bool loaded, double seconds) {
    for (int i = 0; loaded && i < kFramesPlayed; ++i)
        engine_->step(seconds / kFramesPlayed);
    // Persistent objects too: the next input starts from an empty world.
    engine_->world().clear();
}

Outcome LoaderHarness::runLevel(const std::string& resource) {
    Outcome out;
    auto* stage = engine_->world().FindObjectOfType<SC_RotationPuzzle>(true);
    if (!stage) throw std::runtime_error(std::string("no rotation puzzle stage in ") + kLevelScene);
    std::string number = resource.substr(std::string_view(kLevelPrefix).size());
    try {
        stage->currentPuzzle = std::stoi(number);
    } catch (const std::exception&) {
        out.messages.push_back(resource + ": not a level number");
        return out;
    }
    stage->LoadPuzzleColors(0);
    out.loaded = stage->height > 0 && stage->width > 0;
    return out;
}

Outcome LoaderHarness::runInput(std::string_view text, const std::string& file) {
    engine::Engine& e = *engine_;
    Outcome out;
    std::string error;
    auto script = engine::InputScript::parse(text, file, error);
    out.loaded = script.has_value();
    if (!script) {
        out.messages.push_back(error);
        return out;
    }
    // What the recorder writes must read back.
    std::string again;
    auto reread = engine::InputScript::parse(script->toJson(), file, again);
    if (!reread || reread->steps().size() != script->steps().size())
        throw std::logic_error(file + ": the script written back does not read back: " + again);
    {
        engine::InputPlayer player(e, std::move(*script));
        for (int i = 0; i < kFramesPlayed && !player.finished(); ++i) {
            player.beforeFrame();
            e.step();
        }
    }
    play(false, 0);
    return out;
}

Outcome LoaderHarness::runPrefs(const fs::path& file) {
    Outcome out;
    // Each input stands alone: no backup from an earlier one.
    std::error_code ec;
    fs::remove(engine::AtomicFile::backupPath(file), ec);
    engine::Preferences prefs(engine_->log(), file);
    // A damaged store is not an error the player sees: it falls back, with a log line.
    out.loaded = engine_->log().lines().empty();
    // A loaded store is written back as a change would write it.
    if (prefs.size() > 0) prefs.Save();
    return out;
}

} // namespace velun::fuzz
