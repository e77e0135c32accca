#pragma once
// Frame-driven routines: C++20 coroutines that the engine resumes once per
// frame after update, when what they wait for is due.
//
//     Routine Door::open() {
//         co_await Wait::seconds(2.0f);   // scaled time: stands still at time scale 0
//         co_await Wait::nextFrame();
//         co_await slide();               // runs a nested routine to its end
//     }
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

/// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0;              // ScaledSeconds / RealSeconds: clock value to reach
    int64_t afterFrame = 0;        // NextFrame: resume in a frame after this one
    std::function<bool()> predicate; // Until
};

class Routine {
public:
    struct promise_type {
        WaitCondition wait;
        std::coroutine_handle<promise_type> child; // nested routine being awaited, owned here

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        ~promise_type();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(other.release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine frame.
    Handle release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    /// co_await on a routine runs it nested: the caller goes on when it ends.
    struct Awaiter {
        Handle child;
        bool await_ready();
        bool await_suspend(Handle parent);
        void await_resume() {}
    };
    Awaiter operator co_await() && { return Awaiter{release()}; }

private:
    Handle handle_;
};

/// Waits for co_await inside a Routine.
struct Wait {
    struct Awaiter {
        WaitCondition condition;
        bool await_ready() const { return false; }
        void await_suspend(Routine::Handle h) { h.promise().wait = std::move(condition); }
        void await_resume() const {}
    };
    /// Resume on the next frame.
    static Awaiter nextFrame();
    /// Resume after this many seconds of scaled game time.
    static Awaiter seconds(float seconds);
    /// Resume after this many seconds of unscaled time (keeps running while paused).
    static Awaiter realSeconds(float seconds);
    /// Resume on the first frame the predicate holds.
    static Awaiter until(std::function<bool()> predicate);
};

/// Identifies a running routine for stopCoroutine; 0 is "none".
using RoutineHandle = uint64_t;

} // namespace engine
