#pragma once
// The engine system that owns the world and serves every physics component.
// The EngineHost makes it first of all systems; nothing else makes one, and a
// physics component enabled without it is refused with an error naming it.
// No Bullet header comes with this one. One fixed step (physicsStep):
//   1. apply component changes (new or removed colliders, bodies, joints)
//   2. a layer-matrix change drops stale contacts and wakes everything
//   3. transforms moved by hand teleport their bodies and static colliders
//   4. each body: queued forces, gravity, wheel impulses, drag, velocity limits,
//      and a swept test when it moves far in one step
//   5. the world steps
//   6. bodies write their pose back, parents first; triggers and wheel probes follow
//   7. contacts are compared with the last step's and Enter / Stay / Exit are
//      delivered, pair by pair in registration order, to both sides.
// Once a frame (inputRefresh) the transforms of interpolated bodies show a pose
// blended between the last two steps, as far between them as the frame's time
// is past the last step; at the end of the frame (endOfFrame) they show the
// simulated pose again, so fixed steps and contact hooks never see a drawn pose.
// Which bodies were moved by hand is settled before either pass writes any pose:
// a body drawn under a drawn parent is carried by it, not moved by hand.
#include "platform/core/EngineSystem.h"
#include "platform/math/Vector3.h"
#include "platform/physics/LayerMatrix.h"

#include <memory>
#include <string>
#include <vector>

class btTransform;
class btVector3;

namespace engine {

class Collider;
class ContactTracker;
class Engine;
class Joint;
class PhysicsWorld;
class Rigidbody;
class Transform;
class WheelCollider;
struct BodyBinding;
struct ColliderBinding;

class PhysicsSystem : public EngineSystem {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;

    /// The system if one exists for the running engine, else nullptr.
    static PhysicsSystem* existing();
    /// The system, or nullptr after logging that `who` needs one and none runs.
    static PhysicsSystem* required(const std::string& who);

    /// The collision matrix the world filters pairs and queries with.
    LayerMatrix& layers() { return layers_; }
    /// The Bullet world behind the components.
    PhysicsWorld& world() { return *world_; }
    /// Gravity, m/s^2.
    Vector3 gravity() const;
    void setGravity(const Vector3& g);
    /// Fixed steps taken so far.
    uint64_t stepCount() const { return steps_; }

    void physicsStep(float dt) override;
    void inputRefresh() override;
    void endOfFrame() override;

    /// A collider became active: it joins the world before the next step or query.
    void registerCollider(Collider& collider);
    /// A collider went inactive: Exit to everything it touched, now; it leaves the world.
    void unregisterCollider(Collider& collider);
    /// A body became active: its colliders join it on the next rebuild.
    void registerBody(Rigidbody& body);
    /// A body went inactive: its colliders become static, its joints let go.
    void unregisterBody(Rigidbody& body);
    /// A joint became active: its constraint is made on the next rebuild.
    void registerJoint(Joint& joint);
    /// A joint went inactive: its constraint is removed now.
    void unregisterJoint(Joint& joint);
    /// Something changed that needs the world rebuilt before the next step or query.
    void markDirty() { dirty_ = true; }
    /// Applies pending changes now (queries call this so they see objects made this frame).
    void syncNow();
    /// Seconds of scaled time the steps so far cover (the drawn poses interpolate from there).
    double simulatedTime() const { return simulatedTime_; }
    /// Sets that clock (a replay that starts where a recorded ride started).
    void setSimulatedTime(double seconds) { simulatedTime_ = seconds; }

private:
    static btTransform poseOfTransform(const Transform& t);
    void rebuild();
    void rebuildBody(Rigidbody& body);
    void gatherParts(Rigidbody& body, const btTransform& objectPose);
    bool usableOnBody(const Rigidbody& body, Collider& collider);
    void configureBody(Rigidbody& body);
    void placeStandalone(Collider& collider);
    void removeStandalone(Collider& collider);
    void syncMovedTransforms();
    void markUnmoved();
    /// An unmoved body shows `pose` when it interpolates, else where the last step put it; either
    /// way it counts as written, not as moved by hand.
    void show(Rigidbody& body, const btTransform& pose);
    void preStep(Rigidbody& body, float dt);
    void postStep(Rigidbody& body);
    void sweepAhead(BodyBinding& body, const btVector3& motion);
    void followBodies();
    void buildJoint(Joint& joint);
    void dropJoint(Joint& joint);
    void checkBrokenJoints();

    LayerMatrix layers_;
    std::unique_ptr<PhysicsWorld> world_;
    std::unique_ptr<ContactTracker> contacts_;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Rigidbody*> writeOrder_;  // bodies_, parents before children
    std::vector<char> unmoved_;           // by writeOrder_: still where physics last put it (markUnmoved)
    std::vector<Joint*> joints_;
    std::vector<Collider*> statics_;    // standalone objects with no body: checked for moves
    std::vector<Collider*> followers_;  // standalone objects riding on a body: triggers, wheel probes
    uint64_t nextSerial_ = 1;
    uint64_t steps_ = 0;
    double simulatedTime_ = 0;  // seconds of scaled time the steps so far cover
    bool dirty_ = false;
    bool stepping_ = false;
};

} // namespace engine
