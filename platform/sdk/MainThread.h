#pragma once
// The main-thread queue: work handed over from worker threads (task
// continuations that touch game state, stored settings or the log) waits here
// until the main thread drains it, once per frame (SdkSystem::inputRefresh).
#include <chrono>
#include <cstddef>
#include <functional>

namespace engine {

class MainThread {
public:
    /// Makes the calling thread the main thread (Sdk::open does this).
    static void bind();
    /// True on the bound main thread (and before any bind, when there is only one thread).
    static bool isCurrent();
    /// Queues work for the main thread; safe from any thread.
    static void post(std::function<void()> work);
    /// Runs the work queued before this call, in order; returns how much ran. Main thread only.
    static size_t drain();
    /// Waits until work is queued or the timeout passes; true when work is waiting (tests, shutdown).
    static bool waitForWork(std::chrono::milliseconds timeout);
    /// Items waiting to run.
    static size_t pendingCount();
    /// Drops everything queued (Sdk::close).
    static void clear();
};

} // namespace engine
