/*
 * Manages ownership of coroutine frames and builds the conditions routines wait on. Awaiting a
 * nested routine starts it at once; if it has to wait, its frame moves into the parent's promise,
 * and the parent must not be resumed until that child has ended. The Wait functions only record a
 * condition, which is checked later.
 */
#include "platform/core/Routine.h"

#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <exception>

namespace engine {

// Logs and swallows the exception, so the coroutine still reaches its final suspend point and an
// awaiting parent goes on as after a normal end.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::error("routine ended by an exception: ", e.what());
    } catch (...) {
        Log::error("routine ended by an unknown exception");
    }
}

Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    // Without this test, self-assignment would destroy the frame and keep a handle to it.
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

bool Routine::Awaiter::await_ready() {
    if (!child) return true;
    child.resume(); // a nested routine runs up to its first wait at once
    if (child.done()) {
        child.destroy();
        child = {};
        return true;
    }
    return false;
}

bool Routine::Awaiter::await_suspend(Handle parent) {
    parent.promise().child = child;
    child = {};
    return true;
}

Wait::Awaiter Wait::nextFrame() {
    WaitCondition c;
    c.kind = WaitCondition::Kind::NextFrame;
    // Asked for in frame 100, the wait is due from frame 101, even if it is checked again during
    // frame 100.
    c.afterFrame = Time::frameCount();
    return {std::move(c)};
}

Wait::Awaiter Wait::seconds(float seconds) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::ScaledSeconds;
    c.until = Time::timeAsDouble() + seconds;
    return {std::move(c)};
}

Wait::Awaiter Wait::realSeconds(float seconds) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::RealSeconds;
    c.until = Time::unscaledTimeAsDouble() + seconds;
    return {std::move(c)};
}

Wait::Awaiter Wait::until(std::function<bool()> predicate) {
    WaitCondition c;
    c.kind = WaitCondition::Kind::Until;
    c.predicate = std::move(predicate);
    return {std::move(c)};
}

} // namespace engine
