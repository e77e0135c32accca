/*
 * Runs posted jobs on a few threads that share one queue under one mutex. post() queues a job and
 * counts it in busy, a worker uncounts it after running it, and waitUntilIdle() blocks until the
 * count is zero. shutdown() raises stopping, joins the threads, then lowers it so that a later
 * post() can start new ones.
 */
#include "platform/sdk/TaskPool.h"

#include "platform/core/Log.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

namespace {
struct PoolState {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    std::deque<std::function<void()>> jobs;
    int busy = 0; // jobs queued or running
    std::vector<std::thread> workers;
    bool stopping = false;
};

PoolState& pool() {
    static PoolState state;
    return state;
}

void workerLoop() {
    PoolState& p = pool();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(p.mutex);
            p.wake.wait(lock, [&] { return p.stopping || !p.jobs.empty(); });
            // Tested before the queue is touched, so a stopping worker leaves without taking
            // another job.
            if (p.stopping) return;
            job = std::move(p.jobs.front());
            p.jobs.pop_front();
        }
        try {
            // An exception leaving a thread's function would end the program through
            // std::terminate.
            job();
        } catch (const std::exception& e) {
            Log::error("task worker: a job threw: ", e.what());
        }
        {
            std::lock_guard lock(p.mutex);
            // Counted down only after the job has returned: a job that posts another takes busy
            // from 1 to 2, then back to 1, so a waiter never sees zero in between.
            --p.busy;
        }
        p.idle.notify_all();
    }
}
} // namespace

void TaskPool::post(std::function<void()> job) {
    PoolState& p = pool();
    {
        std::lock_guard lock(p.mutex);
        // A job posted by a job that finishes during shutdown is dropped: it
        // must not start fresh workers while the old ones are being joined.
        if (p.stopping) return;
        if (p.workers.empty()) {
            for (int i = 0; i < kWorkers; ++i) p.workers.emplace_back(workerLoop);
        }
        p.jobs.push_back(std::move(job));
        ++p.busy;
    }
    p.wake.notify_all(); // a worker inside sleepFor must not swallow the wake-up
}

bool TaskPool::sleepFor(double seconds) {
    PoolState& p = pool();
    std::unique_lock lock(p.mutex);
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // New jobs wake this wait too, but the predicate sends it back to sleep until the time is up
    // or stopping is set.
    return !p.wake.wait_until(lock, until, [&] { return p.stopping; });
}

void TaskPool::waitUntilIdle() {
    PoolState& p = pool();
    std::unique_lock lock(p.mutex);
    p.idle.wait(lock, [&] { return p.busy <= 0 || p.stopping; });
}

void TaskPool::shutdown() {
    PoolState& p = pool();
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(p.mutex);
        p.stopping = true;
        // Running jobs count themselves down, so only queued ones are taken off: 5 busy with 3
        // queued leaves 2.
        p.busy -= static_cast<int>(p.jobs.size());
        p.jobs.clear();
        // The threads are moved out so they can be joined without the mutex, which they need in
        // order to finish.
        workers.swap(p.workers);
    }
    p.wake.notify_all();
    for (auto& worker : workers) worker.join();
    {
        std::lock_guard lock(p.mutex);
        p.jobs.clear();
        p.busy = 0;
        p.stopping = false;
    }
    p.idle.notify_all();
}

} // namespace engine
