/*
 * Drives the engine with scripted and monkey input around its frames, and records input on
 * request. The constructor builds the drivers the options ask for, and under autoplay it also
 * listens for scene activations. An activation just stores the scene's name; the next
 * beforeFrame() turns that name into a fresh script player, then lets the active drivers act.
 * afterFrame() feeds the recorder and keeps the first failure, which the run can read through
 * failure(). The recording reaches disk only in finish(), so that call must come last.
 */
#include "app/InputDrivers.h"

#include "app/App.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/SceneManager.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputScript.h"
#include "platform/input/Monkey.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "platform/services/AssetLocator.h"
#include "platform/services/Resources.h"
#include "platform/ui/RectTransform.h"

#include <cstdio>
#include <filesystem>

namespace velun {

namespace {

// Where a script's object lies on screen: a UI object's rectangle centre, else its position through the
// main camera.
engine::InputPlayer::Locator makeLocator(engine::Engine& eng) {
    // The path is looked up on every call, so objects created after the script was loaded are
    // found too. The lambda holds the engine by reference, so a player must not outlive it.
    return [&eng](const std::string& path) -> std::optional<engine::Vector2> {
        engine::SceneObject* obj = eng.world().Find(path);
        if (!obj) return std::nullopt;
        if (auto* rect = obj->GetComponent<engine::ui::RectTransform>()) {
            auto r = rect->screenRect();
            return engine::Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        }
        engine::Camera* cam = engine::Camera::main(eng);
        if (!cam) return std::nullopt;
        engine::Vector3 s = cam->WorldToScreenPoint(obj->transform().position());
        return engine::Vector2(s.x, s.y);
    };
}

} // namespace

InputDrivers::InputDrivers(engine::Engine& engine, const AppOptions& options)
    : engine_(engine), options_(options) {
    // An unreadable script returns early, leaving the monkey, recorder and autoplay unset; check
    // ready() before running frames.
    if (!options.input.empty()) {
        std::string err;
        auto script = engine::InputScript::load(options.input, err);
        if (!script) {
            std::printf("%s\n", err.c_str());
            ready_ = false;
            return;
        }
        player_ = std::make_unique<engine::InputPlayer>(engine, std::move(*script), makeLocator(engine));
    }
    if (options.monkey > 0) monkey_ = std::make_unique<engine::Monkey>(engine, options.monkey, options.seed);
    if (!options.record.empty()) recorder_ = std::make_unique<engine::InputRecorder>(engine);
    if (options.autoplay)
        engine.scenes().onSceneActivated([this](const std::string& scene) { onSceneActivated(scene); });
}

// Defined here because the header only forward-declares the types its unique_ptr members delete.
InputDrivers::~InputDrivers() = default;

// The playthrough of a scene: assets/playthrough/<scene>.json, else, in a build run from its build tree,
// the tests' copy in the source tree.
void InputDrivers::onSceneActivated(const std::string& scene) {
    // The menu after the credits would begin the story again; the bot's run ends there instead.
    if (creditsPlayed_ && scene == "ChooseLevel") {
        storyOver_ = true;
        engine_.log().info("autoplay: the story is over");
        return;
    }
    if (scene == "Credits") creditsPlayed_ = true;
    // A second activation before the next frame overwrites the first, so just the latest scene
    // gets its script.
    pendingAutoplay_ = scene;
}

void InputDrivers::beforeFrame() {
    if (!pendingAutoplay_.empty()) {
        std::string scene = std::move(pendingAutoplay_);
        // A moved-from string has no guaranteed value; clearing it stops the same scene loading
        // again next frame.
        pendingAutoplay_.clear();
        // Dropped before the lookup, so the old scene's script stops even when the new scene has
        // none.
        autoplay_.reset();
        std::filesystem::path file;
        if (auto p = engine_.resources().resolve("playthrough/" + scene + ".json"))
            file = *p;
        else if (auto source = engine::AssetLocator::sourceTree();
                 source && std::filesystem::exists(*source / "tests/playthrough" / (scene + ".json")))
            file = *source / "tests/playthrough" / (scene + ".json");
        if (!file.empty()) {
            std::string err;
            auto script = engine::InputScript::load(file.string(), err);
            if (script) {
                engine_.log().info("autoplay: " + scene);
                autoplay_ =
                    std::make_unique<engine::InputPlayer>(engine_, std::move(*script), makeLocator(engine_));
            } else {
                failure_ = err;
            }
        } else {
            engine_.log().info("autoplay: no playthrough for " + scene);
        }
    }
    if (player_) player_->beforeFrame();
    if (autoplay_) autoplay_->beforeFrame();
    if (monkey_) monkey_->beforeFrame();
}

void InputDrivers::afterFrame() {
    if (recorder_) recorder_->observe();
    if (failure_.empty()) {
        if (player_ && player_->failed())
            failure_ = player_->failure();
        else if (autoplay_ && autoplay_->failed())
            failure_ = autoplay_->failure();
    }
}

bool InputDrivers::done() const {
    // Autoplay does not count: a run with autoplay alone stays false here and ends through
    // storyOver().
    bool any = player_ || monkey_;
    if (!any) return false;
    return (!player_ || player_->finished()) && (!monkey_ || monkey_->finished());
}

void InputDrivers::finish() {
    if (recorder_ && !recorder_->write(options_.record))
        engine_.log().error("record: could not write " + options_.record);
}

} // namespace velun
