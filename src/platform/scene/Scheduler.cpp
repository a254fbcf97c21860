/*
 * Resumes routines when their wait is over and makes delayed calls on components. A routine enters
 * through start, which runs it to its first wait; later frame passes test that wait with ready and
 * hand the entry to resume, which runs it on and arms the next wait. Stopping only clears the
 * scheduled flag, and sweep erases such entries afterwards. Delayed calls live in a list of their
 * own, picked by due time.
 */
#include "platform/scene/Scheduler.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/data/TypeInfo.h"
#include "platform/scene/Component.h"

#include <algorithm>
#include <exception>

namespace engine {

// Waits compare times with a little slack so that 30 steps of 1/30 s reach 1 s.
static constexpr double kTimeSlack = 1e-6;

Scheduler::Scheduler(Time& time, Log& log) : time_(time), log_(log) {
    routines_.reserve(64);
    calls_.reserve(64);
}

// Turns a relative wait into a fixed deadline, once per wait: 2 s armed at time 10 is due at 12.
// Without the fresh check, each pass would push the deadline back.
void Scheduler::arm(RoutineState& s) {
    if (!s.fresh) return;
    s.fresh = false;
    RoutineWait& w = s.wait;
    w.frame = time_.frameCount();
    if (w.kind == RoutineWait::Kind::Seconds)
        w.due = time_.time() + w.seconds;
    else if (w.kind == RoutineWait::Kind::RealSeconds)
        w.due = time_.realtimeSinceStartup() + w.seconds;
}

bool Scheduler::ready(const RoutineWait& w) const {
    switch (w.kind) {
    case RoutineWait::Kind::None:
        return true;
    case RoutineWait::Kind::NextFrame:
        // Strictly later: a wait armed in frame 7 is over from frame 8 on.
        return time_.frameCount() > w.frame;
    case RoutineWait::Kind::Seconds:
        return time_.time() + kTimeSlack >= w.due;
    case RoutineWait::Kind::RealSeconds:
        return time_.realtimeSinceStartup() + kTimeSlack >= w.due;
    case RoutineWait::Kind::EndOfFrame:
        return false; // resumed by runEndOfFrame
    case RoutineWait::Kind::Until:
        // An empty predicate ends the wait at once, here and for While. The predicate may throw,
        // which runRoutines catches.
        return !w.predicate || w.predicate();
    case RoutineWait::Kind::While:
        return !w.predicate || !w.predicate();
    case RoutineWait::Kind::Routine:
        return !w.inner || w.inner->finished;
    }
    return true;
}

void Scheduler::resume(Entry& e) {
    RoutineState& s = *e.state;
    if (s.finished || !s.handle) return;
    // Cleared before the routine runs, so that whatever the wait holds afterwards was set by this
    // run.
    s.wait = RoutineWait{};
    s.handle.resume();
    // Checked before the finished test: fail marks the routine finished, so the branch below
    // retires it instead of arming a wait.
    if (s.error) {
        fail(e, s.error);
        s.error = nullptr;
    }
    if (s.finished) {
        s.scheduled = false;
        sweepNeeded_ = true;
    } else {
        arm(s);
    }
}

// A routine that threw (or whose wait condition threw) is logged with its object's name and stops for good;
// the frame goes on.
void Scheduler::fail(Entry& e, const std::exception_ptr& error) {
    // Stays as it is when the thrown value doesn't derive from std::exception.
    std::string what = "unknown exception";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& ex) {
        what = ex.what();
    } catch (...) {
    }
    Component* owner = e.ownerRef.get();
    log_.error("routine of " + (owner ? owner->name() : std::string("a destroyed object")) +
               " stopped: " + what);
    // Set for a failed routine too, so that a routine waiting on this one goes on.
    e.state->finished = true;
    e.state->scheduled = false;
    sweepNeeded_ = true;
}

Routine Scheduler::start(Component& owner, Routine routine) {
    auto state = routine.state();
    // A routine that is empty, finished or already scheduled comes back untouched, so starting one
    // twice doesn't list it twice.
    if (!state || state->finished || state->scheduled) return routine;
    state->scheduled = true;
    // Both flags are set before the routine first runs: stopRoutines skips an owner without the
    // first, and World::bury calls dropOwnerless only if a component it frees has the second.
    owner.mayHaveRoutines_ = true;
    owner.usedScheduler_ = true;
    routines_.push_back({&owner, Ref<Component>(&owner), state, time_.frameCount()});
    // Runs synchronously up to its first wait. Index, not reference: the routine may start others.
    size_t idx = routines_.size() - 1;
    // The copy holds its own share of the state, so it outlives a growing list or a sweep during
    // resume.
    Entry copy = routines_[idx];
    resume(copy);
    return routine;
}

// Only marks the entry, so a routine may stop itself or others while a pass walks the list.
void Scheduler::stop(Component& owner, const Routine& routine) {
    for (auto& e : routines_)
        if (e.owner == &owner && e.state == routine.state() && e.state->scheduled) {
            e.state->scheduled = false;
            sweepNeeded_ = true;
        }
}

void Scheduler::stopRoutines(Component& owner) {
    // Deactivating a big tree stops every component's routines: only those that ever ran one scan.
    if (!owner.mayHaveRoutines_) return;
    // Cleared so that further calls return early until start sets it again.
    owner.mayHaveRoutines_ = false;
    for (auto& e : routines_)
        if (e.owner == &owner && e.state->scheduled) {
            e.state->scheduled = false;
            sweepNeeded_ = true;
        }
}

void Scheduler::forget(Component& owner) {
    // Must come first: stopRoutines finds entries by the owner pointer that the loop below sets to
    // null.
    stopRoutines(owner);
    for (auto& e : routines_)
        if (e.owner == &owner) e.owner = nullptr;
    cancelInvokes(owner);
}

void Scheduler::dropOwnerless() {
    for (auto& e : routines_)
        if (e.owner && !e.ownerRef) {
            // The raw pointer is only compared or cleared here, since the object it named is gone.
            e.owner = nullptr;
            sweepNeeded_ = true;
        }
    // A routine may destroy at once while the routines run: their loop sweeps when it is done.
    if (running_ == 0) sweep();
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.owner; }),
                 calls_.end());
}

void Scheduler::sweep() {
    if (!sweepNeeded_) return;
    sweepNeeded_ = false;
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(),
                                   [](const Entry& e) { return !e.state->scheduled || !e.owner; }),
                    routines_.end());
}

void Scheduler::runRoutines() {
    ++running_;
    // Routines started during this pass lie beyond n and are left for a later one. The second
    // bound in the loop covers a list that has shrunk.
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        // Copied because resume may start routines and so move the list's elements.
        Entry e = routines_[i];
        if (!e.owner || !e.state->scheduled || !e.ownerRef) continue;
        if (e.startedFrame == time_.frameCount()) continue; // already ran this frame when started
        arm(*e.state);
        if (e.state->wait.kind == RoutineWait::Kind::EndOfFrame) continue;
        bool due = false;
        try {
            due = ready(e.state->wait);
        } catch (...) {
            // due stays false, so a routine whose condition threw is logged and not resumed.
            fail(e, std::current_exception());
        }
        if (due) resume(e);
    }
    --running_;
    sweep();
}

// There is no startedFrame check here, so a routine started this frame that waits for its end
// resumes in the same frame. One that waits for the end of frame again is not visited twice, as
// each index comes up once.
void Scheduler::runEndOfFrame() {
    ++running_;
    size_t n = routines_.size();
    for (size_t i = 0; i < n && i < routines_.size(); ++i) {
        Entry e = routines_[i];
        if (!e.owner || !e.state->scheduled || !e.ownerRef) continue;
        if (e.state->wait.kind == RoutineWait::Kind::EndOfFrame) resume(e);
    }
    --running_;
    sweep();
}

void Scheduler::invoke(Component& owner, const OpInfo* op, std::string_view name, float seconds) {
    if (!op) {
        log_.warn("Invoke: no operation named \"" + std::string(name) + "\" on " + owner.name());
        return;
    }
    owner.usedScheduler_ = true;
    // The due time is in scaled time: a delay of 1.5 s asked for at time 5 is due at 6.5. The
    // sequence number breaks ties and tells runDelayedCalls which calls are new.
    calls_.push_back({Ref<Component>(&owner), op, std::string(name), time_.time() + seconds, callSeq_++});
}

void Scheduler::cancelInvoke(Component& owner, std::string_view name) {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(),
                                [&](const Call& c) { return c.owner.get() == &owner && c.name == name; }),
                 calls_.end());
}

void Scheduler::cancelInvokes(Component& owner) {
    calls_.erase(
        std::remove_if(calls_.begin(), calls_.end(), [&](const Call& c) { return c.owner.get() == &owner; }),
        calls_.end());
}

bool Scheduler::isInvoking(const Component& owner, std::string_view name) const {
    for (auto& c : calls_)
        if (c.owner.get() == &owner && c.name == name) return true;
    return false;
}

void Scheduler::runDelayedCalls() {
    // Due calls in order of due time, then of request. A call scheduled while they run waits for the next
    // frame even with a delay of 0, so a call that schedules itself can't loop forever.
    long long seqLimit = callSeq_;
    // Searches the whole list again after each call, since a call may add or cancel others. At
    // time 2, calls due at 2.0 (seq 4), 1.5 (seq 6) and 2.0 (seq 3) run as seq 6, 3, 4.
    for (;;) {
        size_t best = calls_.size();
        for (size_t i = 0; i < calls_.size(); ++i) {
            if (calls_[i].seq >= seqLimit || time_.time() + kTimeSlack < calls_[i].due) continue;
            if (best == calls_.size() || calls_[i].due < calls_[best].due ||
                (calls_[i].due == calls_[best].due && calls_[i].seq < calls_[best].seq))
                best = i;
        }
        if (best == calls_.size()) break;
        // Taken off the list before it runs, so that the operation may change the list and
        // isInvoking no longer reports this call.
        Call call = std::move(calls_[best]);
        calls_.erase(calls_.begin() + static_cast<long>(best));
        if (Component* c = call.owner.get(); c && !c->destroyPending()) call.op->call(*c, OpArg{});
    }
}

} // namespace engine
