// The task library: where continuations run, how faults and cancellation
// travel, and the main-thread queue.
#include "platform/core/Log.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/Task.h"
#include "platform/sdk/TaskPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

using namespace engine;

namespace {

// Exercises tasks, their sources, the worker pool and the main-thread queue together. Work runs on
// a pool thread; a plain continuation runs there too, while a main-thread one is queued and waits
// until the bound thread drains the queue. The test's own thread is bound as the main thread in
// SetUp, so it has to drain by hand. Waits on workers are limited to this time, so a lost task
// fails a test instead of hanging it.
constexpr auto kPatience = std::chrono::seconds(10);

class TaskTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        MainThread::bind();
        MainThread::clear();
    }
    void TearDown() override {
        // The pool stops first: once its workers are joined, none of them can post to the
        // main-thread queue after it has been cleared.
        TaskPool::shutdown();
        MainThread::clear();
    }
    /// Drains the queue until the task ends (the main loop's job in the game).
    template <class T> void drainUntilDone(const Task<T>& task) {
        // A thousand waits of up to 10 ms give about ten seconds, the same patience as elsewhere.
        for (int i = 0; i < 1000 && !task.isCompleted(); ++i) {
            MainThread::waitForWork(std::chrono::milliseconds(10));
            MainThread::drain();
        }
        // A failed ASSERT leaves just this helper; the calling test carries on after it.
        ASSERT_TRUE(task.isCompleted());
    }
};

TEST_F(TaskTest, ContinuationsRunWhereTheirKindSays) {
    const auto mainThread = std::this_thread::get_id();
    auto work = Task<int>::run([] { return 20; });
    auto onWorker = work.continueWith([](Task<int> t) { return std::pair(t.result() + 1, std::this_thread::get_id()); });
    auto onMain = work.continueOnMainThread([](Task<int> t) { return std::pair(t.result() + 2, std::this_thread::get_id()); });

    // Nothing has drained the queue yet, so finishing here proves that this continuation does not
    // need the main thread.
    ASSERT_TRUE(onWorker.waitFor(kPatience));
    EXPECT_EQ(onWorker.result().first, 21);
    EXPECT_NE(onWorker.result().second, mainThread);

    // Waits until the continuation is really in the queue. Without this, the check below could
    // pass merely because the worker had not finished yet.
    ASSERT_TRUE(MainThread::waitForWork(kPatience));
    EXPECT_FALSE(onMain.isCompleted()) << "a main-thread continuation waits for the drain";
    drainUntilDone(onMain);
    EXPECT_EQ(onMain.result().first, 22);
    EXPECT_EQ(onMain.result().second, mainThread);
}

TEST_F(TaskTest, ContinuationOfAFinishedTaskStillWaitsForTheDrain) {
    auto done = Task<int>::fromResult(5);
    bool ran = false;
    // Even though the task has already ended, the continuation must not run inside this call;
    // callers can rely on it coming later, from a drain.
    auto next = done.continueOnMainThread([&](Task<int>) { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_TRUE(ran);
    EXPECT_EQ(next.status(), TaskStatus::RanToCompletion);
}

TEST_F(TaskTest, FaultsAndCancellationReachTheContinuation) {
    struct Case {
        std::function<Task<int>()> make;
        TaskStatus expected;
        const char* error;
        const char* name;
    };
    const Case cases[] = {
        {[] { return Task<int>::run([]() -> int { throw std::runtime_error("no network"); }); }, TaskStatus::Faulted,
         "no network", "work that throws"},
        {[] {
             // The source is destroyed when this lambda returns, so the task has to keep the
             // outcome alive by itself.
             TaskSource<int> source;
             source.setException("refused");
             return source.task();
         },
         TaskStatus::Faulted, "refused", "a source that fails"},
        {[] {
             TaskSource<int> source;
             source.setCanceled();
             return source.task();
         },
         TaskStatus::Canceled, "cancelled", "a source that cancels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Task<int> task = c.make();
        // The continuation runs for failed and cancelled tasks too, and reads status and error
        // instead of result(), which would throw. That way `seen` itself ends normally.
        auto seen = task.continueOnMainThread([](Task<int> t) { return std::pair(t.status(), t.error()); });
        drainUntilDone(seen);
        EXPECT_EQ(seen.result().first, c.expected);
        EXPECT_EQ(seen.result().second, c.error);
        EXPECT_THROW(task.result(), TaskError);
    }
}

TEST_F(TaskTest, ThrowingContinuationFaultsItsOwnTask) {
    // The return type is spelled out because a body that only throws would be deduced as void.
    // waitFor() below gives true for a fault as well: it reports that the task ended, not that it
    // succeeded.
    auto next = Task<int>::fromResult(1).continueWith([](Task<int>) -> int { throw std::runtime_error("bad value"); });
    ASSERT_TRUE(next.waitFor(kPatience));
    EXPECT_TRUE(next.isFaulted());
    EXPECT_EQ(next.error(), "bad value");
}

TEST_F(TaskTest, OnlyTheFirstEndCounts) {
    TaskSource<int> source;
    int runs = 0;
    auto next = source.task().continueOnMainThread([&](Task<int> t) {
        ++runs;
        return t.result();
    });
    EXPECT_TRUE(source.setResult(3));
    EXPECT_FALSE(source.setException("late"));
    EXPECT_FALSE(source.setCanceled());
    drainUntilDone(next);
    // A second drain, in case one of the refused ends had queued the continuation again; `runs`
    // would then be 2.
    MainThread::drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(next.result(), 3);
}

TEST_F(TaskTest, WorkPostedDuringADrainWaitsForTheNextOne) {
    std::vector<int> order;
    MainThread::post([&] {
        order.push_back(1);
        MainThread::post([&] { order.push_back(2); });
    });
    // A drain takes just the work that was queued when it began. Otherwise a job that keeps
    // posting itself could hold one drain, and so one frame, forever.
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(order, std::vector<int>{1});
    EXPECT_EQ(MainThread::drain(), 1u);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(TaskTest, DrainOffTheMainThreadRunsNothing) {
    bool ran = false;
    MainThread::post([&] { ran = true; });
    std::thread other([] { EXPECT_EQ(MainThread::drain(), 0u); });
    // Joined before `ran` is read, so the two threads do not race on it. The refused drain must
    // leave the job queued, as the drain at the end still runs it.
    other.join();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(Log::contains("off the main thread"));
    MainThread::drain();
    EXPECT_TRUE(ran);
}

// A job that posts more work while the pool shuts down must not restart the
// workers under the join (that hung the join forever).
TEST_F(TaskTest, ShutdownWhileAJobPostsMoreWorkReturns) {
    std::atomic<bool> started{false};
    std::atomic<bool> followUpRan{false};
    TaskPool::post([&] {
        // Set from inside the job, so that shutdown() is called while a worker is busy with it and
        // not before it was picked up. Both flags are atomic because they cross threads.
        started = true;
        TaskPool::sleepFor(60); // ends early when the pool shuts down
        TaskPool::post([&] { followUpRan = true; });
    });
    while (!started) std::this_thread::yield();
    TaskPool::shutdown();
    EXPECT_FALSE(followUpRan);
    auto again = Task<int>::run([] { return 1; });
    ASSERT_TRUE(again.waitFor(kPatience)) << "the pool starts again after a shutdown";
}

} // namespace
