#pragma once
// The worker threads behind Task. Jobs run in the order posted, on any of the
// workers. shutdown() lets the running jobs finish, drops the queued ones and
// joins; jobs posted meanwhile are dropped. The next post() starts the
// workers again.
#include <functional>

namespace engine {

class TaskPool {
public:
    /// Runs the job on a worker thread.
    static void post(std::function<void()> job);
    /// Waits on a worker for up to `seconds`; false when the pool is shutting down meanwhile.
    /// A sleeping job holds up waitUntilIdle(), and so the next game frame: service delays
    /// are counted in game time instead (RemoteConfigSdk::update).
    static bool sleepFor(double seconds);
    /// Blocks until every job posted so far, and every job those post, has finished. Each
    /// frame waits for this before it drains the main-thread queue, so a job's continuation
    /// lands in the frame after it was posted however the threads were scheduled.
    static void waitUntilIdle();
    /// Stops and joins the workers (Sdk::close, tests).
    static void shutdown();
    /// Number of worker threads started on first use.
    static constexpr int kWorkers = 2;
};

} // namespace engine
