/*
 * Rides a one-body bike along a row of fixed, tilted boxes in a plain Bullet world. The
 * constructor lays the track and props and places the bike. Each step then puts the bike back at
 * the start if needed, works out the forces of both wheels and advances the world once. The wheels
 * are not bodies: a sphere swept down from the chassis finds the road, and spring, damper and
 * traction act on the chassis at the contact. Those forces must go in before the world advances,
 * since Bullet clears them afterwards.
 */
#include "bench/physics/BareBulletRide.h"

#include "bench/physics/TrackLayout.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <vector>

namespace bench {

// Declaration order matters: members are destroyed in reverse, so the world goes before the
// solver, broadphase and dispatcher it points to, and bodies go before their shapes.
struct BareBulletRideState {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btBoxShape>> trackShapes;
    btBoxShape propShape{btVector3(0.25f, 0.25f, 0.25f)};
    btBoxShape bikeShape{btVector3(0.2f, 0.3f, 0.8f)};
    btSphereShape wheelShape{kWheelRadius};
    std::vector<std::unique_ptr<btCollisionObject>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    // Not owning: the body is held by bodies.
    btRigidBody* bike = nullptr;
    float wheelSpin[2] = {0, 0};  // rad/s
};

namespace {

// Zero mass makes a static body with zero inertia. With no motion state, the pose comes from the
// construction info and is read back from the body itself.
std::unique_ptr<btRigidBody> makeBody(btCollisionShape* shape, float mass, const btTransform& pose) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    return std::make_unique<btRigidBody>(info);
}

// Ignores the bike's own body during the wheel sweep.
struct WheelSweep : btCollisionWorld::ClosestConvexResultCallback {
    WheelSweep(const btVector3& from, const btVector3& to, const btCollisionObject* self)
        : ClosestConvexResultCallback(from, to), self_(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // The sweep starts at the chassis box's underside, so without this test the bike could be
        // taken for the road.
        return proxy->m_clientObject != self_ && ClosestConvexResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self_;
};

void driveWheel(BareBulletRideState& s, int index, float dt) {
    btRigidBody& bike = *s.bike;
    const btTransform& pose = bike.getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const btVector3 forward = pose.getBasis().getColumn(2);
    const float offset = index == 0 ? kWheelBase * 0.5f : -kWheelBase * 0.5f;
    const btVector3 top = pose * btVector3(0, -0.3f, offset);
    const btVector3 bottom = top - up * kSuspension;
    WheelSweep sweep(top, bottom, &bike);
    btTransform from(btQuaternion::getIdentity(), top), to(btQuaternion::getIdentity(), bottom);
    s.world.convexSweepTest(&s.wheelShape, from, to, sweep);
    // A wheel in the air adds no force and keeps its last spin.
    if (!sweep.hasHit()) return;
    // Stopping a quarter of the way down (fraction 0.25) means the spring is compressed by three
    // quarters of its travel.
    const float compression = kSuspension * (1.0f - sweep.m_closestHitFraction);
    const btVector3 contact = sweep.m_hitPointWorld;
    const btVector3 rel = contact - bike.getCenterOfMassPosition();
    const btVector3 pointVelocity = bike.getVelocityInLocalPoint(rel);
    // Clamped at zero so that a fast rebound can't make the damper pull the bike down; it also
    // keeps the grip range below valid.
    const float load = std::max(0.0f, kSpring * compression - kDamper * pointVelocity.dot(up));
    bike.applyForce(up * load, rel);
    // Rear wheel drives, both roll: traction up to the friction limit of the load.
    const float along = pointVelocity.dot(forward);
    float drive = 0;
    if (index == 1 && along < kMaxSpeed) drive = kDriveTorque / kWheelRadius;
    const float grip = load * 1.0f;
    // At a dt of 0.02 the last factors cancel, leaving half the bike's mass times its speed: 5 N
    // per kg at 10 m/s, against the motion.
    const float rolling = -along * bike.getMass() * 0.5f / dt * 0.02f;
    drive = std::clamp(drive + rolling, -grip, grip);
    bike.applyForce(forward * drive, rel);
    s.wheelSpin[index] = along / kWheelRadius;
}

} // namespace

BareBulletRide::BareBulletRide() : state_(std::make_unique<BareBulletRideState>()) {
    auto& s = *state_;
    s.world.setGravity(btVector3(0, -9.81f, 0));
    s.world.getSolverInfo().m_numIterations = 10;
    for (int i = 0; i < kTrackBoxes; ++i) {
        const TrackBox b = trackBox(i);
        s.trackShapes.push_back(
            std::make_unique<btBoxShape>(btVector3(b.length * 0.5f, kBoxThickness * 0.5f, kTrackWidth * 0.5f)));
        auto object = std::make_unique<btCollisionObject>();
        object->setCollisionShape(s.trackShapes.back().get());
        object->setWorldTransform(btTransform(btQuaternion(btVector3(0, 0, 1), b.tilt), btVector3(b.x, b.y, 0)));
        s.world.addCollisionObject(object.get());
        s.statics.push_back(std::move(object));
    }
    for (int j = 0; j < kProps; ++j) {
        const TrackBox p = propBox(j);
        // At z 0.6 the props' near faces are at 0.35, beside the chassis, which reaches only 0.2.
        auto body = makeBody(&s.propShape, 20.0f, btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, 0.6f)));
        s.world.addRigidBody(body.get());
        s.bodies.push_back(std::move(body));
    }
    // Bike heading along +x: its local +z is world +x (yaw 90 degrees).
    const btQuaternion heading(btVector3(0, 1, 0), SIMD_HALF_PI);
    auto bike = makeBody(&s.bikeShape, kBikeMass, btTransform(heading, btVector3(kBikeStartX, bikeStartY(), 0)));
    // Movement stays in the x-y plane and rotation about z, so the bike can pitch but not lean or
    // steer.
    bike->setLinearFactor(btVector3(1, 1, 0));
    bike->setAngularFactor(btVector3(0, 0, 1));
    // Applying a force does not wake a sleeping body, so the bike must never fall asleep.
    bike->setActivationState(DISABLE_DEACTIVATION);
    // Continuous collision starts above 0.2 m of travel per step, which is 10 m/s at 0.02 s.
    bike->setCcdMotionThreshold(0.2f);
    bike->setCcdSweptSphereRadius(0.2f);
    s.bike = bike.get();
    s.world.addRigidBody(bike.get());
    s.bodies.push_back(std::move(bike));
}

// Everything leaves the world first, because the bodies and statics are destroyed before it and
// would leave it dangling pointers.
BareBulletRide::~BareBulletRide() {
    auto& s = *state_;
    for (auto& body : s.bodies) s.world.removeRigidBody(body.get());
    for (auto& object : s.statics) s.world.removeCollisionObject(object.get());
}

void BareBulletRide::step() {
    constexpr float kStep = 0.02f;
    auto& s = *state_;
    // Back to the start at the end of the track, or when the ride went wrong (turned over, off the road).
    const bool upsideDown = s.bike->getWorldTransform().getBasis().getColumn(1).y() < 0.3f;
    if (bikeX() > float(kTrackBoxes - 4) * kBoxLength || bikeX() < 0 || upsideDown) {
        s.bike->setWorldTransform(
            btTransform(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI), btVector3(kBikeStartX, bikeStartY(), 0)));
        // Without this the bike would restart with its old speed and spin. Props stay where they
        // are.
        s.bike->setLinearVelocity(btVector3(0, 0, 0));
        s.bike->setAngularVelocity(btVector3(0, 0, 0));
    }
    driveWheel(s, 0, kStep);
    driveWheel(s, 1, kStep);
    // Zero substeps makes Bullet advance by exactly the given time in one step, with no
    // interpolation.
    s.world.stepSimulation(kStep, 0, kStep);
}

float BareBulletRide::bikeX() const { return state_->bike->getWorldTransform().getOrigin().x(); }

} // namespace bench
