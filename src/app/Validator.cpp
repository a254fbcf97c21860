/*
 * Checks the game's data files without playing them and prints what is wrong. all() runs the
 * checks in a fixed order, and they share one error list and one set of counters. While scenes and
 * templates load, the loader passes the names they give to checkName(), which queues templates for
 * checking and collects controllers and timelines. The animation pass comes afterwards, because
 * only then are those collections complete. report() prints everything, and its result is true
 * when the error list is empty.
 */
#include "app/Validator.h"

#include "input/CameraSettings.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/audio/AudioBank.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/StrictJson.h"
#include "platform/input/InputScript.h"
#include "platform/render/FontTable.h"
#include "platform/services/Resources.h"
#include "presentation/Translations.h"
#include "puzzles/RotationLevel.h"

#include <cstdio>
#include <filesystem>

namespace velun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kBank = "audio/bank.json";
constexpr const char* kFonts = "fonts/fonts.json";
constexpr const char* kLayers = "Settings/Layers.json";

// "Animations/Door.controller.json" becomes "Animations/Door.controller"; a name without the
// extension comes back unchanged, so both spellings give the same key in the sets.
std::string withoutJson(const std::string& file) {
    return file.ends_with(".json") ? file.substr(0, file.size() - 5) : file;
}

} // namespace

Validator::Validator(engine::Engine& engine) : engine_(engine), res_(engine.resources()) {}

bool Validator::run(engine::Engine& engine) {
    return Validator(engine).all();
}

bool Validator::all() {
    std::error_code ec;
    // The error_code overload yields false for a missing folder instead of throwing. Stopping here
    // gives one clear error rather than one for everything that depends on the folder.
    if (!fs::is_directory(res_.root(), ec)) {
        errors_.push_back(res_.root().string() + ": /: the assets folder is missing");
        return report();
    }
    // Runs before the scenes, since checkName() words its audio errors by bankBroken_.
    bank();
    // The layer names are read when the engine starts; what it said of them then is the file's errors.
    if (res_.exists(kLayers)) {
        for (const std::string& line : engine_.log().lines())
            if (line.starts_with(std::string(kLayers) + ": ")) errors_.push_back(line);
        ++counts_.data;
    }
    // The callback captures this, and run() uses a temporary Validator, so it has to be removed
    // before all() returns.
    engine_.loader().setNameCheck(
        [this](engine::NameKind kind, const std::string& name) { return checkName(kind, name); });
    for (const std::string& file : res_.list("scenes", ".json")) {
        // "scenes/NAME.json" -> NAME
        engine_.loader().validateScene(file.substr(7, file.size() - 7 - 5), errors_);
        ++counts_.scenes;
    }
    // Templates are known by where they live (and by the fields that name one), so a misspelt key in
    // one is an error, never a file taken for something else; each is checked whether a scene uses it
    // yet or not.
    for (const std::string& file : res_.list("Templates", ".json"))
        pendingTemplates_.insert(withoutJson(file));
    if (res_.exists("GameManager.json")) pendingTemplates_.insert("GameManager");
    // A work list that can grow while it is drained, as a template may name others. If A names B
    // and B names A, checking B queues A again, but checkedTemplates_ already holds A, so it is
    // skipped and the loop ends.
    while (!pendingTemplates_.empty()) {
        std::string path = *pendingTemplates_.begin();
        pendingTemplates_.erase(pendingTemplates_.begin());
        if (!checkedTemplates_.insert(path).second) continue;
        engine_.loader().validateTemplate(path, errors_);
        ++counts_.templates;
    }
    engine_.loader().setNameCheck({});
    animations();
    for (const std::string& file : res_.list("Levels/RotationPieces", ".json"))
        withText(file, [&](const std::string& text) { RotationLevel::Parse(text, file, errors_); });
    for (const std::string& file : res_.list("CameraSettingsSO", ".json"))
        withText(file, [&](const std::string& text) {
            engine::Log log;
            // The log is read only when parsing fails; lines logged by a successful parse are
            // dropped.
            if (!CameraSettings::Parse(text, file, log)) collect(log);
        });
    if (auto fonts = res_.resolve(kFonts)) {
        engine::Log log;
        engine::FontTable table;
        if (!table.loadFile(fonts->string(), log)) errors_.push_back(table.lastError());
        ++counts_.data;
    }
    // The texts, and every text id a scene or template names.
    for (std::string& e : Translations::validate(res_))
        errors_.push_back(std::move(e));
    ++counts_.data;
    scripts();
    return report();
}

void Validator::bank() {
    auto file = res_.resolve(kBank);
    // A missing bank is no error in itself and leaves bankBroken_ false; events the engine doesn't
    // know are then reported one by one as not in the bank.
    if (!file) return;
    std::string error;
    if (!engine::AudioBank::load(file->string(), error)) {
        errors_.push_back(error);
        bankBroken_ = true;
    }
    ++counts_.data;
}

// Names a scene or template gives: audio events must be in the bank, controllers and timelines must be
// files inside the assets folder.
std::string Validator::checkName(engine::NameKind kind, const std::string& name) {
    if (name.empty()) return {}; // no sound, no controller, no timeline
    switch (kind) {
    case engine::NameKind::AudioEvent:
        if (engine_.audio().hasEvent(name)) return {};
        if (bankBroken_) return "audio event \"" + name + "\" cannot be checked: " + kBank + " is broken";
        return "unknown audio event \"" + name + "\" (not in " + kBank + ")";
    case engine::NameKind::AnimatorController:
    case engine::NameKind::Timeline:
    case engine::NameKind::Template: {
        const char* what = kind == engine::NameKind::Timeline   ? "timeline"
                           : kind == engine::NameKind::Template ? "template"
                                                                : "animator controller";
        // Normalising works on the text alone: "Timelines/../../x" becomes "../x" and is refused,
        // while "Timelines/../x" becomes "x" and passes on to the existence check. Backslashes are
        // refused outright because not every platform treats them as separators, so a ".." behind
        // one could go unnoticed.
        fs::path p = fs::path(name).lexically_normal();
        if (p.is_absolute() || name.find('\\') != std::string::npos || (!p.empty() && *p.begin() == ".."))
            return std::string(what) + " \"" + name + "\" is outside the assets folder";
        if (!res_.exists(name)) return std::string("dangling ") + what + " \"" + name + "\" (no such file)";
        // Templates join the work list in all(); controllers and timelines wait for animations().
        if (kind == engine::NameKind::Template)
            pendingTemplates_.insert(withoutJson(name));
        else
            (kind == engine::NameKind::Timeline ? timelines_ : controllers_).insert(withoutJson(name));
        return {};
    }
    }
    return {};
}

// Clips and controllers ("*.controller.json") under Animations/, timelines under Timelines/, and the
// ones scenes name wherever they are.
void Validator::animations() {
    for (const std::string& file : res_.list("Animations", ".json")) {
        std::string path = withoutJson(file);
        if (path.ends_with(".controller")) {
            engine_.animation().validateController(path, errors_);
            // Erasing what the folder scan has covered leaves only files named from elsewhere for
            // the loops below, so none is checked or counted twice.
            controllers_.erase(path);
        } else {
            engine_.animation().validateClip(path, errors_);
        }
        ++counts_.animations;
    }
    for (const std::string& file : res_.list("Timelines", ".json")) {
        engine_.animation().validateTimeline(withoutJson(file), errors_);
        timelines_.erase(withoutJson(file));
        ++counts_.animations;
    }
    for (const std::string& path : controllers_) {
        engine_.animation().validateController(path, errors_);
        ++counts_.animations;
    }
    for (const std::string& path : timelines_) {
        engine_.animation().validateTimeline(path, errors_);
        ++counts_.animations;
    }
}

// Playthrough scripts, wherever --autoplay looks for them.
void Validator::scripts() {
    std::vector<fs::path> dirs{res_.root() / "playthrough"};
    // The paths are compared as text, so the source tree's scripts are included only when the root
    // is spelled exactly like the built-in default.
    if (res_.root() == fs::path(VELUN_DEFAULT_ASSETS))
        dirs.push_back(fs::path(VELUN_SOURCE_DIR) / "tests" / "playthrough");
    for (auto& dir : dirs) {
        std::error_code ec;
        // Having no playthrough folder is allowed and adds no error.
        if (!fs::is_directory(dir, ec)) continue;
        for (auto& entry : fs::directory_iterator(dir, ec)) {
            if (entry.path().extension() != ".json") continue;
            std::string err;
            if (!engine::InputScript::load(entry.path().string(), err)) errors_.push_back(err);
            ++counts_.scripts;
        }
    }
}

// The file is counted before it is read, so unreadable ones appear in the totals too.
void Validator::withText(const std::string& file, const std::function<void(const std::string&)>& check) {
    ++counts_.data;
    auto text = res_.readText(file);
    if (!text)
        errors_.push_back(engine::StrictJson::message(file, "", "cannot be read"));
    else
        check(*text);
}

void Validator::collect(const engine::Log& log) {
    // Keeps lines shaped like "file: /json/path: reason"; a line without ": /" is taken as
    // ordinary log output and skipped.
    for (const std::string& line : log.lines())
        if (line.find(": /") != std::string::npos) errors_.push_back(line);
}

bool Validator::report() {
    for (auto& e : errors_)
        std::printf("%s\n", e.c_str());
    std::printf("validate: %d scenes, %d templates, %d animation files, %d data files, %d scripts, %zu "
                "errors\n",
                counts_.scenes, counts_.templates, counts_.animations, counts_.data, counts_.scripts,
                errors_.size());
    return errors_.empty();
}

} // namespace velun
