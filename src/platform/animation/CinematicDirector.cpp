/*
 * Plays a timeline on scene objects: as time passes it switches objects and components, drives
 * curves and fields, starts animator states and sounds, and fires signals. Play() from a stop
 * resolves the targets into Live and captures their values; advance() then moves the time, and
 * evaluate() applies the step from the old time to the new one. A play ends in finish(), which
 * stops the audio, restores the captured values under wrap mode None and raises stopped. Signals
 * can call back into the director, so a generation counter tells the running frame that its play
 * was stopped or restarted.
 */
#include "platform/animation/CinematicDirector.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/PropertyBinding.h"
#include "platform/animation/Timeline.h"
#include "platform/audio/AudioEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Registry.h"

#include <vector>

namespace engine {

namespace {
// Frame times add up in floating point; the end counts as reached within this much.
constexpr double kEndSlack = 1e-6;
} // namespace

// Run-time state of one director. An entry in tracks belongs to the timeline track at the same
// index, so the two are only valid together and ensureLoaded() replaces them together.
struct CinematicDirector::Live {
    struct Track {
        Ref<SceneObject> target;
        Ref<Component> component;               // activation of a component
        std::vector<PropertyBinding> curves;    // curves tracks
        PropertyBinding field;                  // field tracks
        std::vector<std::vector<float>> before; // values before the play, per curve (or the field / flag)
        std::vector<EventHandle> audio;         // per audio cue that has an end
    };
    // Set by the first load, successful or not, so a path that gave no timeline is not tried again
    // until the path changes.
    bool attempted = false;
    std::string loadedPath;
    std::shared_ptr<const Timeline> tl;
    std::vector<Track> tracks;
    // True while the before values belong to the current play; restore() does nothing without it.
    bool captured = false;
    double time = 0;
    DirectorState state = DirectorState::Stopped;
    // True from Play() until the first advance(), which then also fires cues placed exactly at
    // time 0.
    bool fresh = false;
    unsigned generation = 0;    // changes on every Play and Stop, so a signal can tell it restarted us
    std::vector<float> scratch; // one curve's channels, kept so that playing frames do not allocate
};

CinematicDirector::CinematicDirector() : live_(std::make_unique<Live>()) {}
CinematicDirector::~CinematicDirector() = default;

void CinematicDirector::Awake() {
    engine().animation().add(this);
}

void CinematicDirector::OnEnable() {
    if (playOnAwake) Play();
}

void CinematicDirector::OnDisable() {
    if (live_->state != DirectorState::Stopped) Stop();
}

// Loads on first use and again when the path differs from the loaded one. advance() does not
// compare paths, so a path changed during a play takes effect at the next call that comes through
// here.
void CinematicDirector::ensureLoaded() const {
    Live& l = *live_;
    if (l.attempted && l.loadedPath == timeline) return;
    // Must come before the timeline and tracks are replaced: stopping needs the old ones to end
    // their sounds and restore their values.
    if (l.state != DirectorState::Stopped) const_cast<CinematicDirector*>(this)->Stop();
    l.attempted = true;
    l.loadedPath = timeline;
    l.tl = timeline.empty() ? nullptr : engine().animation().timeline(timeline);
    l.tracks.clear();
    l.captured = false;
}

const Timeline* CinematicDirector::timelineAsset() const {
    ensureLoaded();
    return live_->tl.get();
}

double CinematicDirector::time() const {
    return live_->time;
}

// Goes through ensureLoaded(), so asking for the duration after the path was changed also stops a
// running play.
double CinematicDirector::duration() const {
    ensureLoaded();
    return live_->tl ? live_->tl->duration : 0.0;
}

DirectorState CinematicDirector::state() const {
    return live_->state;
}

// Looks up each track's target below this director's object and builds its bindings, once per play
// from a stop. A missing target costs one warning and leaves the track's references empty, which
// evaluate() and restore() check before use.
void CinematicDirector::resolve() {
    Live& l = *live_;
    const Timeline& tl = *l.tl;
    l.tracks.assign(tl.tracks.size(), {});
    for (size_t i = 0; i < tl.tracks.size(); ++i) {
        const TimelineTrack& t = tl.tracks[i];
        Live::Track& run = l.tracks[i];
        // Sized before any early continue, because audio tracks leave the loop at the next line
        // and still need one handle slot per cue.
        run.audio.assign(t.audio.size(), EventHandle{});
        // Signals look up their own targets when they fire, and audio cues have no target here.
        if (t.kind == TimelineTrack::Kind::Signal || t.kind == TimelineTrack::Kind::Audio) continue;
        SceneObject* target = PropertyBinding::findObject(gameObject(), t.target);
        if (!target) {
            engine().log().warn("CinematicDirector on " + name() + ": " + tl.file + " track " +
                                std::to_string(i) + ": no object \"" + t.target + "\"");
            continue;
        }
        run.target = Ref<SceneObject>(target);
        switch (t.kind) {
        case TimelineTrack::Kind::Activation:
            if (t.component) {
                Component* c = PropertyBinding::findComponent(*target, *t.component);
                if (!c)
                    engine().log().warn("CinematicDirector on " + name() + ": " + tl.file + " track " +
                                        std::to_string(i) + ": no " + t.component->name + " on \"" +
                                        t.target + "\"");
                run.component = Ref<Component>(c);
            }
            break;
        case TimelineTrack::Kind::Curves:
            for (const ClipCurve& cc : t.curves)
                run.curves.emplace_back(*target, cc.target);
            break;
        case TimelineTrack::Kind::Field:
            run.field = PropertyBinding(*target, t.field);
            if (!run.field.valid())
                engine().log().warn("CinematicDirector on " + name() + ": " + tl.file + " track " +
                                    std::to_string(i) + ": no " + t.field.type->name + " on \"" + t.target +
                                    "\"");
            break;
        default:
            break;
        }
    }
}

// Saves what the timeline is about to overwrite. It needs the bindings from resolve() and has to
// run before the first evaluate(), or it would save the timeline's own values. Active and enabled
// flags are stored as 1 or 0 in a single float.
void CinematicDirector::capture() {
    Live& l = *live_;
    const Timeline& tl = *l.tl;
    for (size_t i = 0; i < tl.tracks.size(); ++i) {
        const TimelineTrack& t = tl.tracks[i];
        Live::Track& run = l.tracks[i];
        run.before.clear();
        switch (t.kind) {
        case TimelineTrack::Kind::Activation:
            if (t.component) {
                if (Component* c = run.component.get()) run.before.push_back({c->enabled() ? 1.0f : 0.0f});
            } else if (SceneObject* o = run.target.get()) {
                run.before.push_back({o->activeSelf() ? 1.0f : 0.0f});
            }
            break;
        case TimelineTrack::Kind::Curves:
            // One entry per curve, in the order of run.curves, because restore() pairs the two by
            // index.
            for (const PropertyBinding& b : run.curves) {
                std::vector<float> v(b.target()->count, 0.0f);
                b.get(v.data());
                run.before.push_back(std::move(v));
            }
            break;
        case TimelineTrack::Kind::Field:
            if (run.field.valid()) {
                std::vector<float> v(t.field.count, 0.0f);
                run.field.get(v.data());
                run.before.push_back(std::move(v));
            }
            break;
        default:
            break;
        }
    }
    l.captured = true;
}

// Writes the captured values back, at most once per capture, since it clears the flag when done.
void CinematicDirector::restore() {
    Live& l = *live_;
    if (!l.tl || !l.captured) return;
    const Timeline& tl = *l.tl;
    for (size_t i = 0; i < tl.tracks.size() && i < l.tracks.size(); ++i) {
        const TimelineTrack& t = tl.tracks[i];
        Live::Track& run = l.tracks[i];
        // Tracks with a missing target, and kinds that save nothing, have no entry; the reads of
        // before[0] below rely on this check.
        if (run.before.empty()) continue;
        switch (t.kind) {
        case TimelineTrack::Kind::Activation:
            if (t.component) {
                if (Component* c = run.component.get()) c->setEnabled(run.before[0][0] > 0.5f);
            } else if (SceneObject* o = run.target.get()) {
                o->SetActive(run.before[0][0] > 0.5f);
            }
            break;
        case TimelineTrack::Kind::Curves:
            for (size_t k = 0; k < run.curves.size() && k < run.before.size(); ++k)
                run.curves[k].set(run.before[k].data());
            break;
        case TimelineTrack::Kind::Field:
            run.field.set(run.before[0].data());
            break;
        default:
            break;
        }
    }
    l.captured = false;
}

// Starts from time 0, also when already playing or paused. Nothing is applied to the scene here;
// the first values appear with the next advance().
void CinematicDirector::Play() {
    ensureLoaded();
    Live& l = *live_;
    if (!l.tl) {
        // Only an unset path is reported here; a path that gave no timeline makes the call return
        // without a message.
        if (timeline.empty()) engine().log().warn("CinematicDirector on " + name() + ": no timeline to play");
        return;
    }
    if (l.state != DirectorState::Stopped) {
        // A restart keeps what was there before the first play, so that a reset still goes back to it.
        stopAudio(true);
    } else {
        // Resolve first, as capture() reads through the bindings it makes.
        resolve();
        capture();
    }
    ++l.generation;
    l.time = 0;
    l.fresh = true;
    l.state = DirectorState::Playing;
}

// Ends a play early. Stopping a stopped director does nothing, so stopped is not raised a second
// time.
void CinematicDirector::Stop() {
    Live& l = *live_;
    if (l.state == DirectorState::Stopped) return;
    finish(false);
}

// Only the state changes: the time, the applied values and sounds already started stay as they
// are.
void CinematicDirector::Pause() {
    if (live_->state == DirectorState::Playing) live_->state = DirectorState::Paused;
}

void CinematicDirector::Resume() {
    if (live_->state == DirectorState::Paused) live_->state = DirectorState::Playing;
}

void CinematicDirector::stopAudio(bool all) {
    Live& l = *live_;
    if (!l.tl) return;
    AudioEngine& audio = engine().audio();
    for (size_t i = 0; i < l.tracks.size() && i < l.tl->tracks.size(); ++i) {
        const TimelineTrack& t = l.tl->tracks[i];
        for (size_t k = 0; k < l.tracks[i].audio.size() && k < t.audio.size(); ++k) {
            EventHandle& h = l.tracks[i].audio[k];
            if (!h.valid() || !all) continue;
            // Only cues with an end keep a handle; it is stopped in the cue's own mode, released
            // and then cleared so that it is not released again.
            audio.stop(h, t.audio[k].stopMode);
            audio.release(h);
            h = {};
        }
    }
}

// Common end of a play, by Stop() or by reaching the duration. The state is settled before stopped
// is raised, so a listener may call Play() at once and start a new play from a stop.
void CinematicDirector::finish(bool reachedEnd) {
    Live& l = *live_;
    stopAudio(true);
    // Needs the captured flag, so it comes before the flag is cleared below. In the other mode the
    // last applied values stay, and the next Play() captures those as its starting point.
    if (wrapMode == DirectorWrapMode::None) restore();
    l.state = DirectorState::Stopped;
    ++l.generation;
    // After a held end time() keeps reporting the duration; in the other cases it goes back to 0.
    if (!reachedEnd || wrapMode == DirectorWrapMode::None) l.time = 0;
    l.captured = false;
    // No calls out of a director whose object is being torn down.
    if (!destroyPending() && !gameObject().destroyPending()) stopped.Invoke();
}

// One frame of a playing director: the step covers the old time up to the new one, clamped to the
// duration.
void CinematicDirector::advance(float deltaTime) {
    Live& l = *live_;
    if (l.state != DirectorState::Playing || !l.tl) return;
    // A signal may change the path and cause a reload; this reference keeps the timeline alive
    // while evaluate() is still using it.
    std::shared_ptr<const Timeline> hold = l.tl;
    const double prev = l.time;
    const bool incl = l.fresh;
    l.fresh = false;
    l.time += static_cast<double>(deltaTime);
    // With a duration of 5, a summed time of 4.9999995 counts as the end and is set to exactly 5,
    // so cues placed at 5 still fire.
    const bool atEnd = l.time >= hold->duration - kEndSlack;
    if (atEnd) l.time = hold->duration;
    const unsigned gen = l.generation;
    evaluate(prev, l.time, incl, atEnd);
    // A signal in the last frame may have stopped, paused or restarted the play. Then this frame
    // must not finish it; a paused one finishes on the first advance() after Resume().
    if (atEnd && gen == l.generation && l.state == DirectorState::Playing) finish(true);
}

// Applies the tracks in file order. Spans, curves and fields depend only on the new time, while
// cues and signals fire when the step passes them.
void CinematicDirector::evaluate(double from, double to, bool incl, bool atEnd) {
    Live& l = *live_;
    const Timeline& tl = *l.tl;
    const unsigned gen = l.generation;
    // The start of the step is excluded and its end included, so neighbouring steps do not fire a
    // cue twice: at 0.5 it fires in the step 0.4 to 0.5 and not in 0.5 to 0.6. The first step
    // includes its start, for cues at 0.
    auto crossed = [&](double t) { return (t > from || (incl && t == from)) && t <= to; };
    // Holding at the end shows the timeline's last instant, so clips that end with it are still on.
    auto inside = [&](const TimelineSpan& s) {
        // The end is exclusive, so of two spans 1 to 2 and 2 to 3 only the second is on at 2.
        return (s.start <= to && to < s.end) ||
               (atEnd && s.end >= tl.duration - kEndSlack && s.start < tl.duration);
    };
    // The state alone would miss a restart, which leaves it Playing; the generation differs then.
    auto stillOurs = [&] { return gen == l.generation && l.state == DirectorState::Playing; };
    std::vector<float>& buf = live_->scratch;
    for (size_t i = 0; i < tl.tracks.size() && i < l.tracks.size(); ++i) {
        const TimelineTrack& t = tl.tracks[i];
        Live::Track& run = l.tracks[i];
        switch (t.kind) {
        case TimelineTrack::Kind::Activation: {
            // On while at least one span covers the time, so overlapping spans do not switch each
            // other off.
            bool on = false;
            for (const TimelineSpan& s : t.spans)
                on = on || inside(s);
            if (t.component) {
                if (Component* c = run.component.get()) c->setEnabled(on);
            } else if (SceneObject* o = run.target.get()) {
                o->SetActive(on);
            }
            break;
        }
        case TimelineTrack::Kind::Animator: {
            SceneObject* o = run.target.get();
            if (!o) break;
            for (const TimelineAnimatorCue& cue : t.cues) {
                if (!crossed(cue.time)) continue;
                if (Animator* a = o->GetComponent<Animator>())
                    a->Play(cue.state, cue.normalizedTime);
                else
                    engine().log().warn("CinematicDirector on " + name() + ": no Animator on \"" + t.target +
                                        "\"");
            }
            break;
        }
        case TimelineTrack::Kind::Curves: {
            float ft = static_cast<float>(to);
            for (size_t k = 0; k < run.curves.size() && k < t.curves.size(); ++k) {
                // Sized per curve, as curves can differ in their number of channels.
                buf.resize(t.curves[k].curve.channels());
                t.curves[k].curve.evaluate(ft, buf.data());
                run.curves[k].set(buf.data());
            }
            break;
        }
        case TimelineTrack::Kind::Field: {
            if (!run.field.valid()) break;
            // Outside the spans the field gets its captured value back, so a span's value lasts
            // only as long as the span. Where spans overlap, the last one listed wins.
            const std::vector<float>* value = run.before.empty() ? nullptr : &run.before[0];
            for (const TimelineSpan& s : t.spans)
                if (inside(s)) value = &s.value;
            if (value) run.field.set(value->data());
            break;
        }
        case TimelineTrack::Kind::Signal:
            for (const TimelineSignal& sig : t.signals) {
                if (!crossed(sig.time)) continue;
                // Looked up at the moment of firing, so an object that was added or renamed during
                // the play can be found.
                SceneObject* o = PropertyBinding::findObject(gameObject(), sig.target);
                Component* c = o ? PropertyBinding::findComponent(*o, *sig.component) : nullptr;
                if (!c) {
                    engine().log().warn("CinematicDirector on " + name() + ": signal " + sig.operation->name +
                                        " has no " + sig.component->name + " at \"" + sig.target + "\"");
                    continue;
                }
                // Worked on as a copy, because the timeline's own argument must stay unchanged for
                // the next firing.
                OpArg arg = sig.argument;
                // A whole number given for a float operation is converted, so 3 arrives as 3.0.
                if (sig.operation->arg == ArgKind::Float && arg.kind == ArgKind::Int)
                    arg = OpArg::ofFloat(static_cast<double>(arg.i));
                // For these kinds the argument's text names an object, found from the director's
                // object. If the object or the wanted component is not found the operation is
                // still called, with an empty reference.
                if (sig.operation->arg == ArgKind::Object || sig.operation->arg == ArgKind::Component) {
                    arg = OpArg{};
                    arg.kind = sig.operation->arg;
                    SceneObject* ao = PropertyBinding::findObject(gameObject(), sig.argument.s);
                    if (ao && sig.operation->arg == ArgKind::Object)
                        arg.ref = Ref<Object>(static_cast<Object*>(ao));
                    else if (ao)
                        if (const TypeInfo* want = engine().registry().find(sig.operation->argType))
                            if (Component* ac = PropertyBinding::findComponent(*ao, *want))
                                arg.ref = Ref<Object>(static_cast<Object*>(ac));
                }
                sig.operation->call(*c, arg);
                // The call may have stopped or restarted this director, or even cleared the tracks
                // that run refers to, so nothing of this frame may be touched after it.
                if (!stillOurs()) return;
            }
            break;
        case TimelineTrack::Kind::Audio: {
            AudioEngine& audio = engine().audio();
            for (size_t k = 0; k < t.audio.size(); ++k) {
                const TimelineAudioCue& cue = t.audio[k];
                // The start is handled before the end, so a cue from 1.00 to 1.01 inside a step
                // from 0.99 to 1.02 is started and stopped in the same frame.
                if (crossed(cue.start)) {
                    EventHandle h = audio.create(cue.event);
                    audio.start(h);
                    if (cue.end < 0)
                        audio.release(h); // plays to its own end
                    else if (k < run.audio.size())
                        run.audio[k] = h;
                }
                // The handle is cleared after the release, so stopAudio() skips this cue when the
                // play finishes.
                if (cue.end >= 0 && crossed(cue.end) && k < run.audio.size() && run.audio[k].valid()) {
                    audio.stop(run.audio[k], cue.stopMode);
                    audio.release(run.audio[k]);
                    run.audio[k] = {};
                }
            }
            break;
        }
        }
        // Also needed after the other kinds, since switching an object or component can run code
        // that stops this director, for instance when a track disables the director itself.
        if (!stillOurs()) return;
    }
}

VELUN_REGISTER_ENUM(DirectorWrapMode, {{"Hold", 0}, {"None", 1}});

// The operations registered here can be called by name from data, so a timeline signal can reach a
// director's Play or Stop, including the one that is firing it.
VELUN_REGISTER_TYPE(CinematicDirector, Component) {
    type.field("timeline", &CinematicDirector::timeline, engine::NameKind::Timeline)
        .field("playOnAwake", &CinematicDirector::playOnAwake)
        .field("wrapMode", &CinematicDirector::wrapMode)
        .field("stopped", &CinematicDirector::stopped)
        .op("Play", &CinematicDirector::Play)
        .op("Stop", &CinematicDirector::Stop)
        .op("Pause", &CinematicDirector::Pause)
        .op("Resume", &CinematicDirector::Resume);
}

} // namespace engine
