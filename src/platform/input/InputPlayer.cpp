/*
 * Plays a parsed script by turning its current step into input just before each frame.
 * beforeFrame() drives it: startStep() prepares a step once, runStep() plays one frame of it or
 * tests its condition, and advance() moves index_ on and clears the per-step state. Steps that
 * need no frame are chained within one call, while a gesture or an unmet wait ends the call. A
 * failure goes through fail(), which records the message and calls stop(), so later calls do
 * nothing. track_ holds what is pressed, which is why both stop() and the destructor release it.
 */
#include "platform/input/InputPlayer.h"

#include "platform/core/Engine.h"
#include "platform/core/EventTrace.h"
#include "platform/core/Log.h"
#include "platform/core/Predicates.h"
#include "platform/data/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/scene/World.h"
#include "platform/services/Device.h"

#include <cstdio>

namespace engine {

InputPlayer::InputPlayer(Engine& engine, InputScript script, Locator locator)
    : engine_(engine), script_(std::move(script)), locator_(std::move(locator)),
      watch_(std::make_shared<EventWatch>()) {
    // The observer holds a weak pointer, so it neither keeps the watch alive nor touches it once
    // the player is gone. It notes an event only while a waitEvent step has armed the watch with
    // that exact name.
    std::weak_ptr<EventWatch> weak = watch_;
    observer_ = engine_.events().observe([weak](std::string_view name) {
        if (auto w = weak.lock(); w && w->armed && name == w->name) w->seen = true;
    });
    Device& d = engine_.device();
    // A width of 0 means the script names no screen. A mismatch is only logged: resolve() returns
    // pixel points unscaled, so they may land elsewhere on a screen of another size.
    if (script_.screenWidth() > 0 &&
        (script_.screenWidth() != d.screenWidth() || script_.screenHeight() != d.screenHeight()))
        engine_.log().warn("input script " + script_.source() + ": written for a " +
                           std::to_string(script_.screenWidth()) + "x" +
                           std::to_string(script_.screenHeight()) + " screen, playing on " +
                           std::to_string(d.screenWidth()) + "x" + std::to_string(d.screenHeight()));
}

InputPlayer::~InputPlayer() {
    track_.release(engine_.input());
    engine_.events().unobserve(observer_);
}

void InputPlayer::stop() {
    track_.release(engine_.input());
    watch_->armed = false;
    finished_ = true;
}

// index_ still points at the step that failed, so its label can be quoted. failure_ must end up
// non-empty, because failed() is just a test of that string.
void InputPlayer::fail(const std::string& reason) {
    const auto& steps = script_.steps();
    std::string where =
        index_ < steps.size() ? "step " + std::to_string(index_) + " (" + steps[index_].label + ")" : "end";
    failure_ = "input script " + script_.source() + ": " + where + ": " + reason;
    engine_.log().error(failure_);
    stop();
}

void InputPlayer::advance() {
    ++index_;
    started_ = false;
    stepFrames_ = 0;
    watch_->armed = false;
}

std::optional<Vector2> InputPlayer::resolve(const ScriptPoint& p, std::string& error) const {
    Device& d = engine_.device();
    switch (p.kind) {
    case ScriptPoint::Kind::Pixels:
        return p.value;
    case ScriptPoint::Kind::Fraction:
        // A fraction of 0.5, 0.5 on a 1280x720 screen becomes 640, 360.
        return Vector2(p.value.x * float(d.screenWidth()), p.value.y * float(d.screenHeight()));
    case ScriptPoint::Kind::Object: {
        if (!locator_) {
            error = "no way to find objects on the screen (object \"" + p.object + "\")";
            return std::nullopt;
        }
        auto at = locator_(p.object);
        if (!at) {
            error = "object \"" + p.object + "\" not found on the screen";
            return std::nullopt;
        }
        // Here the value is a pixel offset from the object, whose position is looked up no earlier
        // than the start of the gesture.
        return *at + p.value;
    }
    }
    return std::nullopt;
}

bool InputPlayer::startStep(const ScriptStep& step) {
    started_ = true;
    stepFrames_ = 0;
    switch (step.kind) {
    case StepKind::Gesture: {
        std::string error;
        Device& d = engine_.device();
        auto resolver = [this](const ScriptPoint& p, std::string& e) { return resolve(p, e); };
        if (!track_.build(step.gesture, resolver, Vector2(float(d.screenWidth()), float(d.screenHeight())),
                          error)) {
            fail(error);
            return false;
        }
        return true;
    }
    case StepKind::WaitEvent:
        // The watch is armed when the step starts, so an event raised earlier does not count. seen
        // is cleared because a previous waitEvent may have left it true.
        watch_->name = step.name;
        watch_->seen = false;
        watch_->armed = true;
        return true;
    case StepKind::Log:
        engine_.log().info(step.name);
        return true;
    case StepKind::ExpectScene:
        if (engine_.scenes().activeSceneName() != step.name)
            fail("expected scene \"" + step.name + "\", the active scene is \"" +
                 engine_.scenes().activeSceneName() + "\"");
        return !failed();
    case StepKind::ExpectActive:
        if (!engine_.world().Find(step.name)) fail("expected \"" + step.name + "\" to be active");
        return !failed();
    case StepKind::ExpectTrue:
        if (!engine_.predicates().test(step.name))
            fail("expected \"" + step.name + "\" to be true" +
                 (engine_.predicates().has(step.name) ? "" : " (no condition of that name is registered)"));
        return !failed();
    default:
        return true;
    }
}

bool InputPlayer::conditionMet(const ScriptStep& step) const {
    switch (step.kind) {
    case StepKind::WaitEvent:
        return watch_->seen;
    case StepKind::WaitScene:
        return engine_.scenes().activeSceneName() == step.name;
    case StepKind::WaitActive:
        return engine_.world().Find(step.name) != nullptr;
    case StepKind::WaitUntil:
        return engine_.predicates().test(step.name);
    default:
        return true;
    }
}

bool InputPlayer::runStep(const ScriptStep& step) {
    switch (step.kind) {
    case StepKind::Gesture:
        // The track is fed frame numbers from 0 to length() - 1: one of 3 frames gets 0, 1 and 2,
        // and the third call moves on.
        track_.feed(engine_.input(), int(stepFrames_));
        ++stepFrames_;
        // The next step starts on the following frame: a press in the frame of a release would be lost.
        if (stepFrames_ >= track_.length()) advance();
        return false;
    case StepKind::WaitFrames:
        // waitFrames 3 returns false in three calls and true in the fourth, where the next step
        // starts; 0 passes at once.
        if (stepFrames_ >= step.frames) return true;
        ++stepFrames_;
        return false;
    case StepKind::WaitEvent:
    case StepKind::WaitScene:
    case StepKind::WaitActive:
    case StepKind::WaitUntil: {
        // The condition is tested before the timeout, so one that comes true at the last moment
        // still passes. With a timeout of 2 frames it is tested in up to three calls, and the
        // third fails the run if it is still unmet.
        if (conditionMet(step)) return true;
        if (stepFrames_ >= step.timeoutFrames) {
            const char* what = step.kind == StepKind::WaitEvent    ? "event"
                               : step.kind == StepKind::WaitScene  ? "scene"
                               : step.kind == StepKind::WaitActive ? "active object"
                                                                   : "condition";
            char secs[32];
            std::snprintf(secs, sizeof secs, "%g", double(step.timeoutFrames) / kScriptFramesPerSecond);
            std::string reason = "timed out after " + std::string(secs) + " s (" +
                                 std::to_string(step.timeoutFrames) + " frames) waiting for " + what + " \"" +
                                 step.name + "\"";
            if (step.kind == StepKind::WaitUntil && !engine_.predicates().has(step.name))
                reason += " (no condition of that name is registered)";
            if (step.kind == StepKind::WaitScene)
                reason += " (the active scene is \"" + engine_.scenes().activeSceneName() + "\")";
            fail(reason);
            return false;
        }
        ++stepFrames_;
        return false;
    }
    default:
        return true;
    }
}

void InputPlayer::beforeFrame() {
    if (finished_) return;
    ++frame_;
    const auto& steps = script_.steps();
    // Steps that take no frame (logs, checks, waits already met) run back to back within this frame.
    while (index_ < steps.size()) {
        const ScriptStep& step = steps[index_];
        // A failed start has already called stop(), so nothing is left to do in this or later
        // frames.
        if (!started_ && !startStep(step)) return;
        if (!runStep(step)) {
            // A gesture that has just released moved on already; the next step starts next frame.
            if (index_ >= steps.size()) finished_ = true;
            return;
        }
        advance();
    }
    finished_ = true;
}

} // namespace engine
