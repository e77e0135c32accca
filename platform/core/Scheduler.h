#pragma once
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

/// Runs the routines and delayed calls of components, once a frame after
/// update. Both belong to their component and end with it; scaled waits and
/// delayed calls stand still while the time scale is 0.
class Scheduler {
public:
    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Starts a routine: it runs up to its first wait before this returns.
    RoutineHandle start(Component* owner, Routine routine);
    void stop(RoutineHandle handle);
    void stopRoutinesOf(const Component* owner);
    /// Schedules owner.callMethod(method) after `delay` scaled seconds; interval < 0: once.
    void invoke(Component* owner, std::string_view method, float delay, float interval);
    void cancelInvoke(const Component* owner, std::string_view method);
    bool isInvoking(const Component* owner, std::string_view method) const;
    /// Forgets everything a component owns (it is being destroyed).
    void removeOwner(const Component* owner);

    /// Resumes due routines and runs due delayed calls (engine loop, step 5).
    void tick();

    size_t routineCount() const;
    size_t invokeCount() const;

private:
    struct RunningRoutine {
        RoutineHandle handle = 0;
        Ref<Component> owner;
        Routine::Handle root;
        bool stopRequested = false;
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string method;
        double dueTime = 0;
        float interval = -1;
        bool cancelled = false;
    };

    /// Advances one routine; returns false when it has ended.
    bool advance(RunningRoutine& routine);
    void runDueCalls();
    /// Ends a routine now, or right after it suspends when it is the one running.
    void end(RunningRoutine& routine);
    static void destroyFrame(RunningRoutine& routine);

    std::vector<RunningRoutine> routines_;
    std::vector<DelayedCall> calls_;
    RoutineHandle nextHandle_ = 1;
    Routine::Handle running_; // root of the routine being resumed, if any
};

} // namespace engine
