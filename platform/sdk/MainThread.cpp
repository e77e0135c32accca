/*
 * Passes work from any thread to one bound thread through a locked queue. post() adds at the back
 * and wakes waiters; drain() takes the whole queue and runs it in order on the bound thread. The
 * mutex is not recursive, so no method calls another of them while holding it.
 */
#include "platform/sdk/MainThread.h"

#include "platform/core/Log.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {

namespace {
struct QueueState {
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<std::function<void()>> items;
    std::thread::id owner;
    bool bound = false;
};

QueueState& queue() {
    static QueueState state;
    return state;
}
} // namespace

void MainThread::bind() {
    std::lock_guard lock(queue().mutex);
    queue().owner = std::this_thread::get_id();
    queue().bound = true;
}

bool MainThread::isCurrent() {
    std::lock_guard lock(queue().mutex);
    // Before bind() every thread passes, so a drain() that early is accepted from anywhere.
    return !queue().bound || queue().owner == std::this_thread::get_id();
}

void MainThread::post(std::function<void()> work) {
    {
        std::lock_guard lock(queue().mutex);
        queue().items.push_back(std::move(work));
    }
    queue().ready.notify_all();
}

size_t MainThread::drain() {
    if (!isCurrent()) {
        Log::error("MainThread::drain called off the main thread; nothing ran");
        return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(queue().mutex);
        // Swapping empties the queue in one short step and lets the work run unlocked; otherwise
        // an item that calls post() would deadlock.
        batch.swap(queue().items);
    }
    // Work posted while this batch runs waits for the next frame, so one
    // frame never spins on a continuation that keeps re-posting itself.
    for (auto& work : batch) work();
    return batch.size();
}

bool MainThread::waitForWork(std::chrono::milliseconds timeout) {
    std::unique_lock lock(queue().mutex);
    // The condition is tested first, so work already queued returns true at once, and a spurious
    // wake-up goes back to waiting.
    return queue().ready.wait_for(lock, timeout, [] { return !queue().items.empty(); });
}

size_t MainThread::pendingCount() {
    std::lock_guard lock(queue().mutex);
    return queue().items.size();
}

void MainThread::clear() {
    std::lock_guard lock(queue().mutex);
    queue().items.clear();
}

} // namespace engine
