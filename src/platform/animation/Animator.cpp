/*
 * Plays the states of a controller on a game object: it moves clip time, fires the events crossed,
 * picks transitions, runs state behaviours and writes the curves to the bound properties. Loading
 * is lazy, and the public calls load first if the controller path has changed. Play and
 * transitions only switch the state and its bindings; exit and enter behaviours wait for
 * syncStateCallbacks within advance. Callbacks and events may start another state at any point, so
 * the generation number is compared after them to abandon work that belongs to the replaced state.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorStateBehaviour.h"
#include "platform/animation/OperationMessage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/DataNode.h"
#include "platform/data/DecodeContext.h"
#include "platform/data/Registry.h"
#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Bits, so that a caller can accept several kinds at once: kBool | kTrigger is 12, which matches a
// trigger (8) but not an int (2).
constexpr int kFloat = 1, kInt = 2, kBool = 4, kTrigger = 8;

int maskOf(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return kFloat;
    case AnimatorParameterType::Int:
        return kInt;
    case AnimatorParameterType::Bool:
        return kBool;
    case AnimatorParameterType::Trigger:
        return kTrigger;
    }
    return 0;
}

const char* typeName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// Behaviour data was checked when the controller loaded; here it is only copied into fresh instances.
class QuietContext : public DecodeContext {
public:
    explicit QuietContext(const Registry& r) : r_(r) {}
    const Registry& registry() const override { return r_; }
    // Errors are dropped, and failed() stays false, so decoding goes on with the next field.
    void fail(const DataNode&, std::string) override {}
    bool failed() const override { return false; }
    // Reference requests are dropped as well and their callbacks never run, so a behaviour field
    // that depends on one is not filled here.
    void requestRef(const DataNode&, std::string, std::function<Component*(SceneObject&, const std::string&)>,
                    std::function<void(SceneObject*, Component*)>, bool) override {}

private:
    const Registry& r_;
};

} // namespace

// All state that belongs to one loaded controller, kept together so that load can reset it with a
// single assignment.
struct Animator::Live {
    bool attempted = false;
    std::string loadedPath;
    std::shared_ptr<const AnimatorController> ctl;
    // Every kind is kept as a float, at the same index as in the controller's parameter list;
    // booleans and triggers use 0 and 1.
    std::vector<float> params;
    std::vector<std::vector<std::unique_ptr<AnimatorStateBehaviour>>> behaviours; // per state
    // Stays -1 while no state has been entered, which includes a missing or broken controller.
    int state = -1;
    float time = 0;    // seconds into the clip
    int loops = 0;     // whole loops played of a looping clip (negative when running backward)
    bool fresh = true; // the next advance starts at the state's start, which counts as crossed
    int entered = -1;  // the state whose enter behaviours ran and whose exit ones have not
    // Set when the state being started is the one already entered; comparing entered with state
    // could not show that.
    bool reenter = false;
    unsigned generation = 0; // changes whenever a state starts, so an event can tell it was replaced
    std::vector<PropertyBinding> bindings; // one per curve of the current clip
    // One value list per binding, at the same index as the clip's curves.
    std::vector<std::vector<float>> blendFrom;
    float blendElapsed = 0;
    std::vector<float> scratch;
};

Animator::Animator() : live_(std::make_unique<Live>()) {}
Animator::~Animator() = default;

// Only registers for stepping. The controller is loaded by the first call that needs it.
void Animator::Awake() {
    engine().animation().add(this);
}

void Animator::ensureLoaded() const {
    // Comparing the paths also catches a direct write to the controller field. The attempted flag
    // stops a failed load from being repeated every frame.
    if (!live_->attempted || live_->loadedPath != controller) const_cast<Animator*>(this)->load();
}

void Animator::setController(const std::string& path) {
    controller = path;
    load();
}

void Animator::load() {
    Live& l = *live_;
    l = Live{};
    l.attempted = true;
    l.loadedPath = controller;
    blendDuration_ = 0;
    // An empty path counts as attempted, so the animator stays idle until a path is set.
    if (controller.empty()) return;
    l.ctl = engine().animation().controller(controller);
    if (!l.ctl) return;
    const AnimatorController& c = *l.ctl;
    for (auto& p : c.parameters)
        l.params.push_back(p.defaultValue);
    // Room for the longest clip's bindings now, so playing a state later never grows the list.
    size_t curves = 0;
    for (const AnimatorState& st : c.states)
        if (st.clip) curves = std::max(curves, st.clip->curves.size());
    l.bindings.reserve(curves);
    const Registry& reg = engine().registry();
    // One slot per state, even for states without behaviours, so a state number can always be used
    // as the index.
    l.behaviours.resize(c.states.size());
    for (size_t s = 0; s < c.states.size(); ++s)
        for (const AnimatorBehaviourSpec& spec : c.states[s].behaviours) {
            std::unique_ptr<Component> made = spec.type->create();
            auto* b = dynamic_cast<AnimatorStateBehaviour*>(made.get());
            if (!b) continue;
            // The cast succeeded, so ownership moves to a pointer of the behaviour type. Without
            // the release both pointers would delete the same object.
            made.release();
            std::unique_ptr<AnimatorStateBehaviour> owned(b);
            QuietContext ctx(reg);
            DataNode node(spec.data, spec.path);
            for (const std::string& k : node.keys())
                if (const FieldInfo* f = spec.type->findField(k); f && k != "type")
                    f->decode(*owned, node.get(k), ctx);
            l.behaviours[s].push_back(std::move(owned));
        }
    // The default state's enter behaviours do not run here but at the start of the next advance.
    if (!c.states.empty()) enterState(c.defaultState, 0);
}

const AnimatorController* Animator::controllerAsset() const {
    ensureLoaded();
    return live_->ctl.get();
}

const AnimationClip* Animator::clip() const {
    const Live& l = *live_;
    if (!l.ctl || l.state < 0) return nullptr;
    return l.ctl->states[l.state].clip.get();
}

// A state without a clip lasts one second, so that exit times still mean something.
float Animator::length() const {
    const AnimationClip* c = clip();
    return c ? c->duration : 1.0f;
}

// Returns the parameter's index, or -1 after a warning when the name is unknown or its type is not
// in kindMask. Setters then change nothing and getters return false or 0.
int Animator::parameter(const std::string& name, int kindMask, const char* kindName) const {
    ensureLoaded();
    const Live& l = *live_;
    int i = l.ctl ? l.ctl->findParameter(name) : -1;
    if (i < 0) {
        engine().log().warn("Animator on " + this->name() + ": no parameter \"" + name + "\"");
        return -1;
    }
    if (!(maskOf(l.ctl->parameters[i].type) & kindMask)) {
        engine().log().warn("Animator on " + this->name() + ": parameter \"" + name + "\" is a " +
                            typeName(l.ctl->parameters[i].type) + ", not a " + kindName);
        return -1;
    }
    return i;
}

void Animator::SetBool(const std::string& n, bool v) {
    if (int i = parameter(n, kBool | kTrigger, "bool"); i >= 0) live_->params[i] = v ? 1.0f : 0.0f;
}
void Animator::SetInteger(const std::string& n, int v) {
    if (int i = parameter(n, kInt, "int"); i >= 0) live_->params[i] = static_cast<float>(v);
}
void Animator::SetFloat(const std::string& n, float v) {
    if (int i = parameter(n, kFloat, "float"); i >= 0) live_->params[i] = v;
}
// The value stays set until a transition that tests it is taken or it is reset. On a bool
// parameter it acts as setting true, which transitions do not clear.
void Animator::SetTrigger(const std::string& n) {
    if (int i = parameter(n, kTrigger | kBool, "trigger"); i >= 0) live_->params[i] = 1.0f;
}
void Animator::ResetTrigger(const std::string& n) {
    if (int i = parameter(n, kTrigger | kBool, "trigger"); i >= 0) live_->params[i] = 0.0f;
}
bool Animator::GetBool(const std::string& n) const {
    int i = parameter(n, kBool | kTrigger, "bool");
    return i >= 0 && live_->params[i] > 0.5f;
}
int Animator::GetInteger(const std::string& n) const {
    int i = parameter(n, kInt, "int");
    return i >= 0 ? static_cast<int>(std::lround(live_->params[i])) : 0;
}
float Animator::GetFloat(const std::string& n) const {
    int i = parameter(n, kFloat, "float");
    return i >= 0 ? live_->params[i] : 0.0f;
}
bool Animator::HasParameter(const std::string& n) const {
    ensureLoaded();
    return live_->ctl && live_->ctl->findParameter(n) >= 0;
}

// Switches at once, without a blend; normalizedTime 0.5 starts halfway through. An unknown state
// gives a warning and leaves the current one playing.
void Animator::Play(const std::string& stateName, float normalizedTime) {
    ensureLoaded();
    Live& l = *live_;
    int s = l.ctl ? l.ctl->findState(stateName) : -1;
    if (s < 0) {
        engine().log().warn("Animator on " + name() + ": no state \"" + stateName + "\"");
        return;
    }
    // Replaying the entered state must still run its exit and enter behaviours.
    if (s == l.entered) l.reenter = true;
    blendDuration_ = 0;
    enterState(s, normalizedTime);
}

void Animator::PlayFromStart(const std::string& stateName) {
    Play(stateName, 0);
}

std::string Animator::GetCurrentStateName() const {
    ensureLoaded();
    const Live& l = *live_;
    return l.ctl && l.state >= 0 ? l.ctl->states[l.state].name : std::string();
}

bool Animator::IsInState(const std::string& s) const {
    ensureLoaded();
    const Live& l = *live_;
    return l.ctl && l.state >= 0 && l.ctl->states[l.state].name == s;
}

float Animator::normalizedTime() const {
    ensureLoaded();
    float len = length();
    // Whole loops count as well: two loops plus 0.5 s of a 2 s clip give 2.25. A clip of zero
    // length counts as finished, which also avoids a division by zero.
    return len > 0 ? static_cast<float>(live_->loops) + live_->time / len : 1.0f;
}

float Animator::stateTime() const {
    ensureLoaded();
    return live_->time;
}

// Sets state, time and bindings without running callbacks. Raising the generation is what tells
// running loops that their state was replaced, so every change of state has to come through here.
void Animator::enterState(int s, float normalizedTime) {
    Live& l = *live_;
    l.state = s;
    ++l.generation;
    l.fresh = true;
    const AnimationClip* c = clip();
    float len = length();
    if (c && c->loop && len > 0) {
        // On a looping 2 s clip, 2.25 gives two loops and 0.5 s. Floor also handles negative
        // input: -0.25 gives loop -1 and 1.5 s.
        l.loops = static_cast<int>(std::floor(normalizedTime));
        l.time = (normalizedTime - static_cast<float>(l.loops)) * len;
    } else {
        l.loops = 0;
        // A clip that does not loop starts within its length: 1.5 is clamped to the end.
        l.time = Mathf::Clamp01(normalizedTime) * len;
    }
    Rebind();
}

// Makes one binding per curve in curve order, since applyCurves and the blend pair them by index.
void Animator::Rebind() {
    Live& l = *live_;
    l.bindings.clear();
    const AnimationClip* c = clip();
    if (!c) return;
    for (const ClipCurve& cc : c->curves)
        l.bindings.emplace_back(gameObject(), cc.target);
}

// Runs exit and enter behaviours until the entered state is the current one (a behaviour may play
// another state from its callback).
void Animator::syncStateCallbacks() {
    Live& l = *live_;
    // Eight passes at most, so behaviours that keep starting states from their callbacks cannot
    // hang the frame. Work still pending is taken up by the next call.
    for (int guard = 0; guard < 8 && (l.entered != l.state || l.reenter); ++guard) {
        int old = l.entered;
        l.entered = l.state;
        l.reenter = false;
        // Taken before the callbacks run. A different number afterwards means one of them started
        // a state, so the remaining callbacks of this pass are dropped and the loop looks again.
        unsigned gen = l.generation;
        if (old >= 0)
            for (auto& b : l.behaviours[old]) {
                b->OnStateExit(*this);
                if (gen != l.generation) break;
            }
        if (gen != l.generation) continue;
        for (auto& b : l.behaviours[l.entered]) {
            b->OnStateEnter(*this);
            if (gen != l.generation) break;
        }
    }
}

// Fires events after from, up to and including to, in the direction of play. The start is left out
// because the previous step fired it: after a step from 0.4 to 0.5, an event at 0.5 does not fire
// again in the step from 0.5 to 0.6. inclusiveStart lifts this for a state just entered or a loop
// just wrapped. The early breaks rely on events being in time order.
void Animator::fireEvents(float from, float to, bool forward, bool inclusiveStart) {
    Live& l = *live_;
    const AnimationClip* c = clip();
    if (!c || c->events.empty()) return;
    unsigned gen = l.generation;
    auto fire = [&](const AnimationEvent& e) {
        if (OperationMessage::Send(gameObject(), e.operation, e.argument, e.only) == 0)
            engine().log().warn("animation event \"" + e.operation + "\" of " + c->name +
                                " has no receiver on " + name());
    };
    // The clip is held by the controller, which this animator keeps, so the list outlives the calls.
    const auto& events = c->events;
    if (forward) {
        for (const AnimationEvent& e : events) {
            if (e.time > to) break;
            if (e.time > from || (inclusiveStart && e.time == from)) {
                fire(e);
                // The event may have started another state or disabled the animator, so the rest
                // of the old clip's events must not fire.
                if (gen != l.generation || !isActiveAndEnabled()) return;
            }
        }
    } else {
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            const AnimationEvent& e = *it;
            if (e.time < to) break;
            if (e.time < from || (inclusiveStart && e.time == from)) {
                fire(e);
                if (gen != l.generation || !isActiveAndEnabled()) return;
            }
        }
    }
}

// Moves the state's time by `delta` seconds of clip, firing the events crossed. False when an event
// replaced the state (or switched the animator off) on the way.
bool Animator::advanceTime(float delta) {
    Live& l = *live_;
    const AnimationClip* c = clip();
    const float len = length();
    const unsigned gen = l.generation;
    // Consumed even if delta is 0, so an event at the start time fires once and not on each step
    // of a state whose speed is 0.
    bool incl = l.fresh;
    l.fresh = false;
    auto replaced = [&] { return gen != l.generation || !isActiveAndEnabled(); };
    if (c && c->loop && len > 0) {
        float remaining = std::abs(delta);
        // Splits the move at each end of the clip. With length 1, time 0.8 and delta 0.5, events
        // in (0.8, 1] fire, one loop is counted, and events in [0, 0.3] fire. Backward from 0.2 by
        // 0.5 covers [0, 0.2), then [0.7, 1]. At most four wraps are walked per call, which bounds
        // the work and the events for a large delta on a very short clip.
        for (int wraps = 0;; ++wraps) {
            if (delta >= 0) {
                float room = len - l.time;
                if (remaining <= room || wraps >= 4) {
                    float from = l.time;
                    l.time = std::min(len, l.time + std::fmod(remaining, len + 1e-9f));
                    fireEvents(from, l.time, true, incl);
                    break;
                }
                fireEvents(l.time, len, true, incl);
                if (replaced()) return false;
                remaining -= room;
                l.time = 0;
                ++l.loops;
            } else {
                float room = l.time;
                if (remaining <= room || wraps >= 4) {
                    float from = l.time;
                    l.time = std::max(0.0f, l.time - std::fmod(remaining, len + 1e-9f));
                    fireEvents(from, l.time, false, incl);
                    break;
                }
                fireEvents(l.time, 0, false, incl);
                if (replaced()) return false;
                remaining -= room;
                l.time = len;
                --l.loops;
            }
            incl = true; // the wrap point is reached afresh
        }
    } else if (delta >= 0) {
        float from = l.time;
        // Time stops at the clip's end. Later steps then have an empty range and fire nothing, but
        // still return true, so exit times and conditions go on being checked.
        l.time = std::min(len, l.time + delta);
        fireEvents(from, l.time, true, incl);
    } else {
        float from = l.time;
        l.time = std::max(0.0f, l.time + delta);
        fireEvents(from, l.time, false, incl);
    }
    return !replaced();
}

// Takes the first transition in list order that passes, and at most one per step, so the order is
// the priority. One without conditions passes once its exit time, if it has one, is reached.
void Animator::evaluateTransitions() {
    Live& l = *live_;
    const AnimatorController& c = *l.ctl;
    for (const AnimatorTransition& tr : c.transitions) {
        // A negative from means any state. The canTransitionToSelf check applies to these only; a
        // transition with a named source may lead back to it freely.
        if (tr.from >= 0 && tr.from != l.state) continue;
        if (tr.from < 0 && tr.to == l.state && !tr.canTransitionToSelf) continue;
        // Loops are included, so an exit time of 2.5 on a looping clip waits for two and a half
        // rounds, and 0.75 stays satisfied after the first pass of that point.
        if (tr.hasExitTime && normalizedTime() < tr.exitTime) continue;
        bool pass = true;
        for (const AnimatorCondition& cond : tr.conditions) {
            float v = l.params[cond.parameter];
            using M = AnimatorCondition::Mode;
            switch (cond.mode) {
            case M::If:
                pass = v > 0.5f;
                break;
            case M::IfNot:
                pass = v <= 0.5f;
                break;
            case M::Greater:
                pass = v > cond.threshold;
                break;
            case M::Less:
                pass = v < cond.threshold;
                break;
            case M::Equals:
                pass = v == cond.threshold;
                break;
            case M::NotEqual:
                pass = v != cond.threshold;
                break;
            }
            if (!pass) break;
        }
        if (!pass) continue;
        // Triggers are used up only by the transition taken. One whose other conditions failed
        // leaves its triggers set for a later step.
        for (const AnimatorCondition& cond : tr.conditions)
            if (c.parameters[cond.parameter].type == AnimatorParameterType::Trigger)
                l.params[cond.parameter] = 0;
        // Has to come before enterState only in the sense that entered still names the state whose
        // enter behaviours ran.
        if (tr.to == l.entered) l.reenter = true;
        enterState(tr.to, tr.offset);
        // The blend starts from the pose the object has now.
        blendDuration_ = 0;
        l.blendFrom.clear();
        if (tr.duration > 0 && !l.bindings.empty()) {
            blendDuration_ = tr.duration;
            l.blendElapsed = 0;
            // enterState has already bound the new clip's properties, but none of its values are
            // written yet, so these reads give the old pose. Properties the new clip does not
            // animate are not blended.
            for (auto& b : l.bindings) {
                std::vector<float> v(b.target()->count, 0.0f);
                b.get(v.data());
                l.blendFrom.push_back(std::move(v));
            }
        }
        return;
    }
}

void Animator::applyCurves(float deltaTime) {
    Live& l = *live_;
    const AnimationClip* c = clip();
    if (!c) return;
    // Full weight unless a blend is running. A start pose left over after Play cut a blend short
    // is thereby ignored.
    float w = 1;
    if (blendDuration_ > 0) {
        // Only the animator's own speed scales the blend, not the state's speed or its parameter.
        // With duration 0.4 at speed 1, the weight after 0.1 s is 0.25, so a value going from 10
        // to 20 is written as 12.5.
        l.blendElapsed += deltaTime * std::abs(speed);
        w = Mathf::Clamp01(l.blendElapsed / blendDuration_);
    }
    for (size_t i = 0; i < c->curves.size() && i < l.bindings.size(); ++i) {
        const PropertyBinding& b = l.bindings[i];
        if (!b.valid()) continue;
        const ClipCurve& cc = c->curves[i];
        l.scratch.resize(cc.curve.channels());
        cc.curve.evaluate(l.time, l.scratch.data());
        if (w < 1 && i < l.blendFrom.size()) {
            const std::vector<float>& from = l.blendFrom[i];
            bool angle = cc.target.kind == PropertyTarget::Kind::Rotation;
            for (size_t k = 0; k < l.scratch.size() && k < from.size(); ++k) {
                // Stepped values have no in-between: the old one holds until half the blend, then
                // the new one takes over.
                if (cc.target.stepped)
                    l.scratch[k] = w < 0.5f ? from[k] : l.scratch[k];
                else
                    l.scratch[k] = angle ? Mathf::LerpAngle(from[k], l.scratch[k], w)
                                         : Mathf::LerpUnclamped(from[k], l.scratch[k], w);
            }
        }
        b.set(l.scratch.data());
    }
    if (blendDuration_ > 0 && w >= 1) {
        blendDuration_ = 0;
        l.blendFrom.clear();
    }
}

// One step in a fixed order: pending callbacks, time and events, transitions, callbacks of a newly
// chosen state, curves, then update behaviours. Update behaviours therefore see the pose of this
// step.
void Animator::advance(float deltaTime) {
    ensureLoaded();
    Live& l = *live_;
    if (!l.ctl || l.state < 0) return;
    // Keep the controller alive for the whole step, whatever a callback does to this animator.
    std::shared_ptr<const AnimatorController> hold = l.ctl;
    // A state started by loading or by Play since the last step gets its enter behaviours before
    // its time moves.
    syncStateCallbacks();
    if (!isActiveAndEnabled()) return;
    const AnimatorState& st = hold->states[l.state];
    float mult = st.speedParameter >= 0 ? l.params[st.speedParameter] : 1.0f;
    // The speeds multiply, and a negative product plays backward. If an event replaced the state,
    // transitions are skipped, so the new state is not left before it has been shown.
    if (advanceTime(deltaTime * speed * st.speed * mult)) evaluateTransitions();
    syncStateCallbacks();
    // A callback may have disabled the animator or loaded another controller; the rest of the step
    // would then act on the wrong state.
    if (!isActiveAndEnabled() || l.ctl != hold) return;
    applyCurves(deltaTime);
    unsigned gen = l.generation;
    for (auto& b : l.behaviours[l.state]) {
        b->OnStateUpdate(*this);
        // Once a behaviour starts another state, the remaining ones belong to a state that is no
        // longer current.
        if (gen != l.generation || l.ctl != hold) break;
    }
}

VELUN_REGISTER_ENUM(AnimatorUpdateMode, {{"Normal", 0}, {"UnscaledTime", 1}});

// The operation "Play" is tied to PlayFromStart because an event carries a single argument, which
// leaves no place for a start time.
VELUN_REGISTER_TYPE(Animator, Component) {
    type.field("controller", &Animator::controller, engine::NameKind::AnimatorController)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .op("Play", &Animator::PlayFromStart)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace engine
