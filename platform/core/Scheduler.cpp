/*
 * Drives component routines and delayed calls from tick(): due routines are resumed first, then
 * due calls run, so a call that a routine schedules without delay can run in the same tick. A
 * routine is tracked by its root frame, while the condition it waits for sits in the deepest
 * nested frame. The code being run may itself start, stop or schedule work, so entries are only
 * marked or emptied at first and erased after the loops. Owners are held by Ref, so work whose
 * owner is gone is dropped.
 */
#include "platform/core/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace engine {

namespace {

// Frames compare strictly, so a wait cannot end in the frame it began; clock waits end on reaching
// their deadline. An empty predicate counts as due.
bool isDue(const WaitCondition& wait) {
    switch (wait.kind) {
    case WaitCondition::Kind::NextFrame: return Time::frameCount() > wait.afterFrame;
    case WaitCondition::Kind::ScaledSeconds: return Time::timeAsDouble() >= wait.until;
    case WaitCondition::Kind::RealSeconds: return Time::unscaledTimeAsDouble() >= wait.until;
    case WaitCondition::Kind::Until: return !wait.predicate || wait.predicate();
    }
    return true;
}

// The routine that actually waits: the deepest nested one, and its parent.
Routine::Handle innermost(Routine::Handle root, Routine::Handle* parent) {
    Routine::Handle at = root;
    *parent = {};
    // With A awaiting B awaiting C, this returns C and sets the parent to B; a root without a
    // child leaves the parent empty.
    while (at.promise().child) {
        *parent = at;
        at = at.promise().child;
    }
    return at;
}

} // namespace

Scheduler::~Scheduler() {
    // The entries hold bare coroutine handles, which free nothing by themselves.
    for (auto& r : routines_) destroyFrame(r);
}

void Scheduler::destroyFrame(RunningRoutine& routine) {
    if (routine.root) routine.root.destroy();
    routine.root = {};
}

RoutineHandle Scheduler::start(Component* owner, Routine routine) {
    if (!routine.valid()) return 0;
    RunningRoutine running{nextHandle_++, Ref<Component>(owner), routine.release()};
    running.root.resume();
    // A routine that ends without waiting is not stored, so its returned handle matches no entry.
    if (running.root.done()) {
        destroyFrame(running);
        return running.handle;
    }
    routines_.push_back(running);
    return running.handle;
}

void Scheduler::end(RunningRoutine& routine) {
    if (routine.root && routine.root == running_) {
        routine.stopRequested = true; // never destroy a frame that is executing
    } else {
        destroyFrame(routine);
    }
}

void Scheduler::stop(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r.handle == handle) end(r);
    }
}

void Scheduler::stopRoutinesOf(const Component* owner) {
    for (auto& r : routines_) {
        // An owner whose slot is already released can no longer be matched by pointer, so routines
        // with an empty owner end too.
        if (r.owner.get() == owner || !r.owner) end(r);
    }
}

void Scheduler::invoke(Component* owner, std::string_view method, float delay, float interval) {
    if (!owner->methods().find(method)) {
        Log::warn(owner->typeName(), ": cannot schedule unknown method '", method, "'");
        return;
    }
    calls_.push_back({Ref<Component>(owner), std::string(method), Time::timeAsDouble() + std::max(0.0f, delay),
                      interval, false});
}

void Scheduler::cancelInvoke(const Component* owner, std::string_view method) {
    for (auto& call : calls_) {
        // An empty name matches every method of the owner. Marking instead of erasing keeps the
        // indices valid when a running call cancels others.
        if (call.owner.get() == owner && (method.empty() || call.method == method)) call.cancelled = true;
    }
}

bool Scheduler::isInvoking(const Component* owner, std::string_view method) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& call) {
        return !call.cancelled && call.owner.get() == owner && (method.empty() || call.method == method);
    });
}

void Scheduler::removeOwner(const Component* owner) {
    stopRoutinesOf(owner);
    cancelInvoke(owner, {});
}

bool Scheduler::advance(RunningRoutine& routine) {
    Component* owner = routine.owner.get();
    if (!owner || !routine.root) return false;
    Routine::Handle parent;
    Routine::Handle waiting = innermost(routine.root, &parent);
    if (!isDue(waiting.promise().wait)) return true;
    waiting.resume();
    // A nested routine that ended hands control straight back to its caller.
    while (waiting.done()) {
        // If C ends under B under A, C is destroyed and B resumed at once; if B ends as well, the
        // same happens with A. The end of the root is reported to tick(), which destroys its
        // frame.
        if (waiting == routine.root) return false;
        parent.promise().child.destroy();
        parent.promise().child = {};
        Routine::Handle grand;
        waiting = innermost(routine.root, &grand);
        parent = grand;
        waiting.resume();
    }
    return true;
}

void Scheduler::tick() {
    // Index loop: a resumed routine may start others, which append here.
    for (size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].root) continue;
        RunningRoutine current = routines_[i]; // the vector may grow while it runs
        running_ = current.root;
        const bool goesOn = advance(current);
        running_ = {};
        // The flag is read from the stored entry because a stop made during the run sets it there,
        // not in the copy.
        if (!goesOn || routines_[i].stopRequested) destroyFrame(routines_[i]);
    }
    std::erase_if(routines_, [](const RunningRoutine& r) { return !r.root; });
    runDueCalls();
}

void Scheduler::runDueCalls() {
    const double now = Time::timeAsDouble();
    const size_t count = calls_.size(); // calls scheduled by these calls wait for the next frame
    for (size_t i = 0; i < count; ++i) {
        if (calls_[i].cancelled || calls_[i].dueTime > now) continue;
        Component* owner = calls_[i].owner.get();
        if (!owner) {
            calls_[i].cancelled = true;
            continue;
        }
        // Copied because the call may add to calls_ and move the stored string.
        std::string method = calls_[i].method;
        // Updated before the call, so the method can still cancel its own repetition. Counting
        // from the due time keeps the rhythm: due at 1.0 with interval 0.5 and run at 1.02, it is
        // next due at 1.5.
        if (calls_[i].interval >= 0) {
            calls_[i].dueTime += std::max(calls_[i].interval, 1e-4f);
        } else {
            calls_[i].cancelled = true;
        }
        owner->callMethod(method);
    }
    std::erase_if(calls_, [](const DelayedCall& c) { return c.cancelled || !c.owner; });
}

size_t Scheduler::routineCount() const {
    // Stopped entries stay listed until tick() erases them, so only those that still have a frame
    // count.
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return bool(r.root); }));
}

size_t Scheduler::invokeCount() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](auto& c) { return !c.cancelled; }));
}

} // namespace engine
