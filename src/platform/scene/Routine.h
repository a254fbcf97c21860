#pragma once
// A timed routine: a C++20 coroutine owned by a component. It runs synchronously up to its first wait;
// a stopped routine started again continues where it stopped; a finished one stays finished.
//
//   Routine Blink() {
//       co_await WaitForSeconds{0.5f};
//       co_await NextFrame{};
//   }
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

struct RoutineState;

class Routine {
public:
    struct promise_type;
    Routine() = default;

    bool valid() const { return state_ != nullptr; }
    bool done() const;
    bool running() const;
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    friend bool operator==(const Routine& a, const Routine& b) { return a.state_ == b.state_; }

private:
    explicit Routine(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::shared_ptr<RoutineState> state_;
};

// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind {
        None,
        NextFrame,
        Seconds,
        RealSeconds,
        EndOfFrame,
        Until,
        While,
        Routine
    } kind = Kind::None;
    double seconds = 0;  // duration as asked; the scheduler turns it into `due`
    double due = -1;     // absolute time, set when the wait begins
    long long frame = 0; // frame the wait began in
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> inner;
};

struct RoutineState {
    std::coroutine_handle<> handle;
    RoutineWait wait;
    bool finished = false;
    bool scheduled = false;   // in the scheduler's list right now
    bool fresh = true;        // the wait was just set and has no due time yet
    std::exception_ptr error; // what the routine threw, until the scheduler logs it
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

struct Routine::promise_type {
    RoutineState* state = nullptr;
    std::shared_ptr<RoutineState> ownerRef;
    Routine get_return_object() {
        auto s = std::make_shared<RoutineState>();
        s->handle = std::coroutine_handle<promise_type>::from_promise(*this);
        state = s.get();
        return Routine(std::move(s));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
        state->finished = true;
        return {};
    }
    void return_void() {}
    void unhandled_exception() {
        state->error = std::current_exception();
        state->finished = true;
    }
};

inline bool Routine::done() const {
    return !state_ || state_->finished;
}
inline bool Routine::running() const {
    return state_ && state_->scheduled && !state_->finished;
}

namespace detail {
template <class Self> struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class P> void await_suspend(std::coroutine_handle<P> h) {
        RoutineWait& w = h.promise().state->wait;
        w = RoutineWait{};
        static_cast<Self*>(this)->fill(w);
        h.promise().state->fresh = true;
    }
    void await_resume() const noexcept {}
};
} // namespace detail

// Resumes on the next frame.
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void fill(RoutineWait& w) { w.kind = RoutineWait::Kind::NextFrame; }
};
// Resumes on the first frame at or past the given scaled time; the extra time is dropped.
struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    float seconds = 0;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void fill(RoutineWait& w) {
        w.kind = RoutineWait::Kind::Seconds;
        w.seconds = seconds;
    }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    float seconds = 0;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void fill(RoutineWait& w) {
        w.kind = RoutineWait::Kind::RealSeconds;
        w.seconds = seconds;
    }
};
struct WaitForEndOfFrame : detail::WaitAwaiter<WaitForEndOfFrame> {
    void fill(RoutineWait& w) { w.kind = RoutineWait::Kind::EndOfFrame; }
};
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    void fill(RoutineWait& w) {
        w.kind = RoutineWait::Kind::Until;
        w.predicate = std::move(predicate);
    }
};
struct WaitWhile : detail::WaitAwaiter<WaitWhile> {
    std::function<bool()> predicate;
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    void fill(RoutineWait& w) {
        w.kind = RoutineWait::Kind::While;
        w.predicate = std::move(predicate);
    }
};
// Waits for another routine (already started with StartCoroutine) to finish.
struct WaitForRoutine : detail::WaitAwaiter<WaitForRoutine> {
    Routine routine;
    explicit WaitForRoutine(Routine r) : routine(std::move(r)) {}
    void fill(RoutineWait& w) {
        w.kind = RoutineWait::Kind::Routine;
        w.inner = routine.state();
    }
};

} // namespace engine
