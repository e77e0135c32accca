#pragma once
// Components and their lifecycle. The order of the hooks inside one frame is
// written once, in Engine.h; each hook below says when it runs.
#include "platform/core/MethodTable.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameObject;
class Transform;
class Collider;
class FieldTable;
struct Collision;

class Component : public Object {
public:
    Component() = default;
    /// Copies the enabled flag; the copy starts its own lifecycle (not awake, not started). Classes
    /// with a field table of their own are copied through it instead (see FieldTable).
    Component(const Component& other);
    ~Component() override;

    /// The object this component is attached to.
    GameObject* gameObject() const { return gameObject_; }
    /// The transform of that object.
    Transform& transform() const;
    /// The component's own enabled flag.
    bool enabled() const { return enabled_; }
    /// Enables or disables the component (runs onEnable / onDisable when that changes anything).
    void setEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, in a scene, and not destroyed.
    bool isActiveAndEnabled() const { return live_; }
    /// The class name, for logs and the state dump.
    std::string typeName() const;

    // Lifecycle hooks, in frame order (see Engine.h).
    /// Once, the first time the object is active in a scene (inside Instantiate too).
    virtual void awake() {}
    /// Every time the component becomes active and enabled.
    virtual void onEnable() {}
    /// Once, before the first fixedUpdate or update of this component.
    virtual void start() {}
    /// Each fixed physics step, before the physics world steps.
    virtual void fixedUpdate() {}
    /// Once a frame.
    virtual void update() {}
    /// Once a frame, after every update, routine and delayed call.
    virtual void lateUpdate() {}
    /// Every time the component stops being active and enabled (also before onDestroy).
    virtual void onDisable() {}
    /// When the component or its object is destroyed, if it was ever awake.
    virtual void onDestroy() {}
    /// The application went to the background (true) or came back (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    /// The application gained (true) or lost (false) focus.
    virtual void onApplicationFocus(bool /*focused*/) {}

    // Contact hooks, delivered after each physics step; who hears which contact is written in
    // platform/physics/Collision.h. A trigger hook gets the other collider, then the receiver's own.
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}
    virtual void onTriggerEnter(Collider& /*other*/, Collider& /*thisCollider*/) {}
    virtual void onTriggerStay(Collider& /*other*/, Collider& /*thisCollider*/) {}
    virtual void onTriggerExit(Collider& /*other*/, Collider& /*thisCollider*/) {}

    /// Methods reachable by name; classes with such methods override this.
    virtual const MethodTable& methods() const;
    /// The fields template files, Instantiate and the state dump see (here: "enabled"); a class
    /// with settings of its own overrides this and adds them to its base class's table.
    virtual const FieldTable& fields() const;
    /// Calls a method by name now; logs and returns false when the class has none of that name.
    bool callMethod(std::string_view name);

    /// Starts a routine owned by this component; it runs up to its first wait at once.
    RoutineHandle startCoroutine(Routine routine);
    /// Stops one routine of this component.
    void stopCoroutine(RoutineHandle handle);
    /// Stops every routine of this component.
    void stopAllCoroutines();
    /// Calls the named method after `delay` seconds of scaled time.
    void invoke(std::string_view method, float delay);
    /// Calls the named method after `delay`, then every `interval` seconds.
    void invokeRepeating(std::string_view method, float delay, float interval);
    /// Cancels pending delayed calls of one method, or of all with an empty name.
    void cancelInvoke(std::string_view method = {});
    /// True when a delayed call of the method (any, with an empty name) is pending.
    bool isInvoking(std::string_view method = {}) const;

private:
    friend class GameObject;
    friend class Engine;
    friend class Instantiator;
    using CloneFn = std::unique_ptr<Component> (*)(const Component&, GameObject& owner);

    GameObject* gameObject_ = nullptr;
    CloneFn clone_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;           // onEnable ran and onDisable has not since
    bool destroyPending_ = false;
    size_t registryIndex_ = SIZE_MAX;
};

} // namespace engine
