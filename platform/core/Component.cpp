/*
 * Turns calls on a component into work for its owners: enabled changes go to the GameObject, which
 * wakes or sleeps the component, while routines and delayed calls go to the engine's scheduler
 * with this component as owner key. Calls by name are looked up in the method table that the
 * virtual methods() returns. The scheduling calls need a running engine, except stopAllCoroutines,
 * which checks for one.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scheduler.h"

#include <typeinfo>

namespace engine {

// Owner, registry index and the awoken, started and live flags keep their defaults, so the copy
// starts unattached and unregistered.
Component::Component(const Component& other) : Object(other), clone_(other.clone_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored here, so a change made before the lifecycle runs is kept without
    // calling a hook.
    if (!gameObject_ || !gameObject_->lifecycleRuns()) return;
    if (enabled && gameObject_->activeInHierarchy()) {
        gameObject_->wakeComponent(*this);
    } else if (!enabled) {
        gameObject_->sleepComponent(*this, false);
    }
}

std::string Component::typeName() const { return readableTypeName(typeid(*this)); }

const MethodTable& Component::methods() const {
    static const MethodTable none;
    return none;
}

const FieldTable& Component::fields() const {
    // Built on first use and shared by every component that does not override fields().
    static const auto table =
        FieldTable::of<Component>({field("enabled", &Component::enabled, &Component::setEnabled)});
    return table;
}

bool Component::callMethod(std::string_view name) {
    if (const MethodTable::Call* call = methods().find(name)) {
        (*call)(*this);
        return true;
    }
    Log::warn(typeName(), " on '", gameObject_ ? gameObject_->path() : std::string("?"), "' has no method '", name,
              "' to call");
    return false;
}

RoutineHandle Component::startCoroutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) {
        Log::warn(typeName(), ": cannot start a routine on an inactive or destroyed object");
        // 0 is the handle of a routine that was refused.
        return 0;
    }
    return Engine::current().scheduler().start(this, std::move(routine));
}

void Component::stopCoroutine(RoutineHandle handle) { Engine::current().scheduler().stop(handle); }

void Component::stopAllCoroutines() {
    if (Engine::exists()) Engine::current().scheduler().stopRoutinesOf(this);
}

void Component::invoke(std::string_view method, float delay) {
    // The interval of -1 marks a single call; invokeRepeating passes a real interval in its place.
    Engine::current().scheduler().invoke(this, method, delay, -1);
}

void Component::invokeRepeating(std::string_view method, float delay, float interval) {
    Engine::current().scheduler().invoke(this, method, delay, interval);
}

void Component::cancelInvoke(std::string_view method) { Engine::current().scheduler().cancelInvoke(this, method); }

bool Component::isInvoking(std::string_view method) const {
    return Engine::current().scheduler().isInvoking(this, method);
}

} // namespace engine
