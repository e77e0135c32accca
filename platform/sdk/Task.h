#pragma once
// A small task library: a Task<T> is the shared result of work that finishes
// later, on a worker thread or wherever a TaskSource completes it.
// Continuations come in two kinds:
//   continueWith(f)         runs f on a worker thread (the "plain" continuation);
//   continueOnMainThread(f) hands f to the main-thread queue, drained once per frame.
// Anything that touches game state, stored settings or the log goes through
// the second kind; the first is for work that touches nothing shared.
#include "platform/sdk/MainThread.h"
#include "platform/sdk/TaskPool.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

/// Thrown by result() of a task that did not run to completion.
class TaskError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

template <class T> class TaskSource;

template <class T> class Task {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        std::mutex mutex;
        std::condition_variable done;
        TaskStatus status = TaskStatus::Running;
        Stored value{};
        std::string error;
        std::vector<std::function<void()>> continuations;
    };

public:
    Task() : state_(std::make_shared<State>()) {}

    /// Runs `work` on a worker thread; an exception faults the task with its message.
    template <class F> static Task run(F work) {
        Task task;
        TaskPool::post([task, work = std::move(work)]() mutable { task.completeFrom(work); });
        return task;
    }
    /// A task that has already finished with this value.
    template <class... V> static Task fromResult(V&&... value) {
        Task task;
        task.finish(TaskStatus::RanToCompletion, "", std::forward<V>(value)...);
        return task;
    }

    TaskStatus status() const {
        std::lock_guard lock(state_->mutex);
        return state_->status;
    }
    /// Finished in any way (completed, faulted or cancelled).
    bool isCompleted() const { return status() != TaskStatus::Running; }
    bool isFaulted() const { return status() == TaskStatus::Faulted; }
    bool isCanceled() const { return status() == TaskStatus::Canceled; }
    /// The fault's message, empty unless faulted.
    std::string error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    /// Waits for the end; false when the timeout passed first.
    bool waitFor(std::chrono::milliseconds timeout) const {
        std::unique_lock lock(state_->mutex);
        return state_->done.wait_for(lock, timeout, [&] { return state_->status != TaskStatus::Running; });
    }
    /// The value of a task that ran to completion; throws TaskError otherwise (never waits).
    template <class U = T> std::enable_if_t<!std::is_void_v<U>, U> result() const {
        std::lock_guard lock(state_->mutex);
        if (state_->status != TaskStatus::RanToCompletion) throw TaskError("task has no result: " + state_->error);
        return state_->value;
    }

    /// Runs f(task) on a worker thread once this task ends; returns the task of f.
    template <class F> auto continueWith(F f) const {
        using R = std::invoke_result_t<F, Task>;
        Task<R> next;
        whenDone([next, weak = weakState(), f = std::move(f)]() mutable {
            Task self(weak.lock());
            TaskPool::post([next, self, f = std::move(f)]() mutable {
                auto call = [&] { return f(self); };
                next.completeFrom(call);
            });
        });
        return next;
    }
    /// Runs f(task) on the main thread (next queue drain) once this task ends; returns the task of f.
    template <class F> auto continueOnMainThread(F f) const {
        using R = std::invoke_result_t<F, Task>;
        Task<R> next;
        whenDone([next, weak = weakState(), f = std::move(f)]() mutable {
            Task self(weak.lock());
            MainThread::post([next, self, f = std::move(f)]() mutable {
                auto call = [&] { return f(self); };
                next.completeFrom(call);
            });
        });
        return next;
    }

private:
    template <class> friend class Task;
    friend class TaskSource<T>;

    explicit Task(std::shared_ptr<State> state) : state_(std::move(state)) {}
    // A continuation waiting inside a task's own state holds it weakly: a task
    // that never ends (its job dropped at shutdown) must not keep itself alive.
    std::weak_ptr<State> weakState() const { return state_; }

    void whenDone(std::function<void()> continuation) const {
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status == TaskStatus::Running) {
                state_->continuations.push_back(std::move(continuation));
                return;
            }
        }
        continuation();
    }

    template <class... V> bool finish(TaskStatus status, std::string error, V&&... value) {
        std::vector<std::function<void()>> continuations;
        {
            std::lock_guard lock(state_->mutex);
            if (state_->status != TaskStatus::Running) return false;
            if constexpr (sizeof...(V) > 0) state_->value = Stored(std::forward<V>(value)...);
            state_->status = status;
            state_->error = std::move(error);
            continuations.swap(state_->continuations);
        }
        state_->done.notify_all();
        for (auto& c : continuations) c();
        return true;
    }

    template <class F> void completeFrom(F& work) {
        try {
            if constexpr (std::is_void_v<T>) {
                work();
                finish(TaskStatus::RanToCompletion, "");
            } else {
                finish(TaskStatus::RanToCompletion, "", work());
            }
        } catch (const std::exception& e) {
            finish(TaskStatus::Faulted, e.what());
        }
    }

    std::shared_ptr<State> state_;
};

/// The writing end of a task: whoever holds it decides how the task ends. Only the first end counts.
template <class T> class TaskSource {
public:
    /// The task this source completes.
    Task<T> task() const { return task_; }
    /// Ends the task with a value (none for Task<void>).
    template <class... V> bool setResult(V&&... value) {
        return task_.finish(TaskStatus::RanToCompletion, "", std::forward<V>(value)...);
    }
    /// Ends the task as faulted with a message.
    bool setException(std::string message) { return task_.finish(TaskStatus::Faulted, std::move(message)); }
    /// Ends the task as cancelled.
    bool setCanceled() { return task_.finish(TaskStatus::Canceled, "cancelled"); }

private:
    Task<T> task_;
};

} // namespace engine
