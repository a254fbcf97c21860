#pragma once
// Runs timed routines and delayed calls between frames. Scaled waits and delayed calls follow scaled time,
// so a time scale of 0 holds them (real-time waits and next-frame waits go on); routines and calls of a
// destroyed component are dropped. A routine that throws is logged with its object's name and stops.
#include "platform/scene/Ref.h"
#include "platform/scene/Routine.h"

#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Time;
class Log;
struct OpInfo;

class Scheduler {
public:
    Scheduler(Time& time, Log& log);

    Routine start(Component& owner, Routine routine);
    void stop(Component& owner, const Routine& routine);
    void stopRoutines(Component& owner);
    void invoke(Component& owner, const OpInfo* op, std::string_view name, float seconds);
    void cancelInvoke(Component& owner, std::string_view name);
    void cancelInvokes(Component& owner);
    bool isInvoking(const Component& owner, std::string_view name) const;
    // Drops everything a component owns (it is being destroyed).
    void forget(Component& owner);
    // Drops the routines and calls of every component destroyed since (one sweep for a whole flush).
    void dropOwnerless();

    // Frame steps: due delayed calls, then due routines; end-of-frame routines later.
    void runDelayedCalls();
    void runRoutines();
    void runEndOfFrame();

    size_t routineCount() const { return routines_.size(); }
    size_t pendingCallCount() const { return calls_.size(); }

private:
    struct Entry {
        Component* owner;
        Ref<Component> ownerRef;
        std::shared_ptr<RoutineState> state;
        long long startedFrame;
    };
    struct Call {
        Ref<Component> owner;
        const OpInfo* op;
        std::string name;
        double due;
        long long seq;
    };
    void resume(Entry& e);
    void fail(Entry& e, const std::exception_ptr& error);
    bool ready(const RoutineWait& w) const;
    void arm(RoutineState& s);
    void sweep();

    Time& time_;
    Log& log_;
    std::vector<Entry> routines_;
    std::vector<Call> calls_;
    long long callSeq_ = 0;
    bool sweepNeeded_ = false;
    int running_ = 0; // inside runRoutines / runEndOfFrame
};

} // namespace engine
