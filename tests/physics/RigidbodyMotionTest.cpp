// Motion of single bodies: gravity, force modes, drag, torque directions,
// freezing, kinematic moves and bad values.
#include "PhysicsFixture.h"

#include <cmath>

namespace physics_test {
namespace {

using RigidbodyMotionTest = PhysicsFixture;

TEST_F(RigidbodyMotionTest, FreeFallAndProjectileFollowTheClosedForm) {
    Rigidbody* rb = floatingBody("Shot", 1.0f);
    rb->setUseGravity(true);
    rb->setAngularDrag(0);
    steps(1);  // the body joins the world on its first step; start the clock from here
    const Vector3 start = rb->position();
    const Vector3 v0(3.0f, 8.0f, -1.0f);
    rb->setVelocity(v0);
    const int n = 50;
    steps(n);
    // With 50 steps of 1/50 s, t is 1 s, so the expected vertical speed is 8 - 9.81 = -1.81 m/s.
    const float t = n * kStep, g = -9.81f;
    // Velocity is exact; position is semi-implicit Euler, off the curve by g dt t / 2 at most.
    EXPECT_NEAR(rb->velocity().x, v0.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, v0.y + g * t, 1e-3f);
    const Vector3 p = rb->position() - start;
    EXPECT_NEAR(p.x, v0.x * t, 1e-3f);
    EXPECT_NEAR(p.z, v0.z * t, 1e-3f);
    // Adding g dt to the speed before each move sums to g t (t + dt) / 2, so the body is off the
    // curve by 0.098 m here. That is the whole first part of the tolerance; the extra 1e-3 is for
    // float rounding.
    EXPECT_NEAR(p.y, v0.y * t + 0.5f * g * t * t, std::fabs(0.5f * g * kStep * t) + 1e-3f);
}

TEST_F(RigidbodyMotionTest, EachForceModeChangesVelocityByItsOwnRule) {
    struct Case {
        ForceMode mode;
        float expectedDv;  // m/s for a push of 10 on 2 kg
        const char* name;
    };
    // At 1/50 s a step these come to 0.1, 0.2, 5 and 10 m/s. Only Force and Impulse divide by the
    // mass, and only Force and Acceleration multiply by the step time, so mixing up two modes
    // misses the tolerance by far.
    const Case cases[] = {
        {ForceMode::Force, 10.0f * kStep / 2.0f, "Force: F dt / m"},
        {ForceMode::Acceleration, 10.0f * kStep, "Acceleration: a dt"},
        {ForceMode::Impulse, 10.0f / 2.0f, "Impulse: J / m"},
        {ForceMode::VelocityChange, 10.0f, "VelocityChange: v"},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = floatingBody(c.name, 2.0f);
        steps(1);
        // The push is only stored here; the velocity changes when the next step runs.
        rb->addForce(Vector3(10, 0, 0), c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f) << c.name;
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f) << c.name << ": a force acts for one step only";
        // One body at a time: the old one is destroyed and a step run before the next case makes
        // its own.
        destroy(rb->gameObject());
        steps(1);
    }
}

TEST_F(RigidbodyMotionTest, ExplosionPushesAwayAndFadesWithDistance) {
    struct Case {
        Vector3 at;
        float expectedSpeed;  // m/s after an impulse of 10 from the origin with a 4 m radius, 2 kg
        const char* name;
    };
    // The share of the impulse is 1 - distance / radius. At 1 m of 4 m it is 0.75, so 7.5 on 2 kg
    // gives 3.75 m/s; at 3 m it is 0.25, giving 1.25 m/s; at 5 m nothing is left.
    const Case cases[] = {
        {Vector3(1, 0, 0), 10.0f * 0.75f / 2.0f, "a quarter of the radius away"},
        {Vector3(0, 0, -3), 10.0f * 0.25f / 2.0f, "three quarters away"},
        {Vector3(5, 0, 0), 0.0f, "outside the radius"},
    };
    for (const Case& c : cases) {
        Rigidbody* rb = floatingBody(c.name, 2.0f);
        // Placed before the first step, so the body joins the world here and the move is no
        // teleport.
        rb->gameObject()->transform().setPosition(c.at);
        steps(1);
        rb->addExplosionForce(10.0f, Vector3::zero(), 4.0f, 0.0f, ForceMode::Impulse);
        steps(1);
        EXPECT_NEAR(rb->velocity().magnitude(), c.expectedSpeed, 1e-4f) << c.name;
        // A body out of reach has zero velocity and so no direction to check; its dot product
        // would be 0 and fail the comparison.
        if (c.expectedSpeed > 0) {
            EXPECT_GT(Vector3::dot(rb->velocity(), c.at), 0.0f) << c.name << ": away from the centre";
        }
        destroy(rb->gameObject());
        steps(1);
    }
}

TEST_F(RigidbodyMotionTest, DragDividesVelocityEveryStep) {
    Rigidbody* rb = floatingBody("Dragged", 1.0f);
    rb->setDrag(5.0f);
    rb->setAngularDrag(2.0f);
    steps(1);
    rb->setVelocity(Vector3(10, 0, 0));
    rb->setAngularVelocity(Vector3(0, 1, 0));
    // Each step divides the speed by 1 + drag x dt, which is 1.1 for the motion and 1.04 for the
    // spin. After ten steps about 3.86 m/s and 0.68 rad/s remain. A plain exponential decay would
    // give 3.68 m/s and fail.
    steps(10);
    EXPECT_NEAR(rb->velocity().x, 10.0f / std::pow(1.0f + 5.0f * kStep, 10.0f), 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f / std::pow(1.0f + 2.0f * kStep, 10.0f), 1e-4f);
}

TEST_F(RigidbodyMotionTest, PositiveTorqueAboutZTurnsXTowardsY) {
    struct Case {
        const char* name;
        void (*push)(Rigidbody&);
    };
    // Three ways to ask for the same turn. The box is not rotated, so its own z axis is the
    // world's and the relative torque must act like the plain one.
    const Case cases[] = {
        {"addTorque +z", [](Rigidbody& rb) { rb.addTorque(Vector3(0, 0, 1), ForceMode::VelocityChange); }},
        {"addRelativeTorque +z", [](Rigidbody& rb) { rb.addRelativeTorque(Vector3(0, 0, 1), ForceMode::VelocityChange); }},
        {"up force at +x", [](Rigidbody& rb) {
             // The lever arm (1, 0, 0) crossed with the force (0, 1, 0) gives (0, 0, 1), a torque
             // about +z.
             rb.addForceAtPosition(Vector3(0, 1, 0), rb.worldCenterOfMass() + Vector3(1, 0, 0), ForceMode::VelocityChange);
         }},
    };
    for (const Case& c : cases) {
        GameObject* o = box(c.name, Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
        Rigidbody& rb = *o->getComponent<Rigidbody>();
        rb.setUseGravity(false);
        rb.setAngularDrag(0);
        steps(1);
        c.push(rb);
        steps(5);
        EXPECT_GT(rb.angularVelocity().z, 0.1f) << c.name;
        EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-5f) << c.name;
        // The y part of the right vector is the sine of the turn: at 1 rad/s, five steps turn the
        // box 0.1 rad and it reaches about 0.1.
        EXPECT_GT(o->transform().right().y, 0.05f) << c.name << ": +x turns towards +y";
        destroy(o);
        steps(1);
    }
}

TEST_F(RigidbodyMotionTest, FrozenAxesStayPut) {
    GameObject* o = box("Bike", Vector3(0, 0, 0), Vector3(1, 1, 1), 1.0f);
    Rigidbody& rb = *o->getComponent<Rigidbody>();
    rb.setUseGravity(false);
    rb.setConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
    steps(1);
    // The push and the torque act on all three axes at once, so a frozen axis stands still because
    // of its constraint and not for lack of a push.
    rb.addForce(Vector3(1, 1, 1), ForceMode::VelocityChange);
    rb.addTorque(Vector3(1, 1, 1), ForceMode::VelocityChange);
    steps(10);
    // Compared exactly: a frozen position may not drift even by rounding, while x covers about 0.2
    // m in the same ten steps.
    EXPECT_EQ(o->transform().position().z, 0.0f);
    EXPECT_GT(o->transform().position().x, 0.1f);
    EXPECT_NEAR(rb.angularVelocity().x, 0.0f, 1e-6f);
    EXPECT_NEAR(rb.angularVelocity().y, 0.0f, 1e-6f);
    EXPECT_GT(rb.angularVelocity().z, 0.5f);
}

TEST_F(RigidbodyMotionTest, MaxAngularVelocityCapsTheSpin) {
    Rigidbody* rb = floatingBody("Spinner", 1.0f);
    steps(1);
    // Asks for 100 rad/s, so the spin read after one step is the cap itself.
    rb->addTorque(Vector3(0, 100, 0), ForceMode::VelocityChange);
    steps(1);
    EXPECT_NEAR(rb->angularVelocity().magnitude(), 7.0f, 1e-4f) << "the default cap is 7 rad/s";
}

TEST_F(RigidbodyMotionTest, KinematicMovePositionPushesADynamicBox) {
    box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* pusher = box("Pusher", Vector3(-2, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    Rigidbody& k = *pusher->getComponent<Rigidbody>();
    k.setIsKinematic(true);
    GameObject* crate = box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    steps(5);
    for (int i = 1; i <= 50; ++i) {
        // The target moves 0.05 m a step, or 2.5 m/s, from x = -2 to 0.5. Small moves let the
        // pusher meet the crate face on instead of jumping into it.
        k.movePosition(Vector3(-2.0f + 0.05f * float(i), 0.5f, 0));
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 0.5f, 1e-4f) << "the kinematic body reached its target";
    // The pusher's front face ends at x = 1 and the crate is 0.5 m from centre to face, so a crate
    // still touching it has its centre at 1.5. The bound leaves 0.3 m of slack.
    EXPECT_GT(crate->transform().position().x, 1.2f) << "and pushed the crate out of the way";
}

TEST_F(RigidbodyMotionTest, CentreOfMassCanBeSetAndReset) {
    GameObject* o = box("Plank", Vector3(0, 0, 0), Vector3(2, 0.2f, 0.2f), 1.0f);
    Rigidbody& rb = *o->getComponent<Rigidbody>();
    rb.setUseGravity(false);
    steps(1);
    // The centre is given in the object's own space; the plank sits unrotated at the origin, so
    // the world value is the same.
    rb.setCenterOfMass(Vector3(0.5f, 0, 0));
    EXPECT_NEAR(rb.worldCenterOfMass().x, 0.5f, 1e-5f);
    EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-6f) << "moving the centre does not move the object";
    // A push through the new centre makes no spin.
    rb.addForceAtPosition(Vector3(0, 1, 0), Vector3(0.5f, 0, 0), ForceMode::VelocityChange);
    steps(1);
    // With the old centre the same push would have a 0.5 m lever arm and turn the plank about z.
    EXPECT_NEAR(rb.angularVelocity().z, 0.0f, 1e-5f);
    rb.resetCenterOfMass();
    // The plank is symmetric about its transform, so the computed centre falls back on the
    // object's position.
    EXPECT_NEAR(rb.worldCenterOfMass().x, o->transform().position().x, 1e-4f);
}

TEST_F(RigidbodyMotionTest, BadValuesAreLoggedByNameAndIgnored) {
    GameObject* o = box("Crate7", Vector3(0, 5, 0), Vector3(1, 1, 1), 2.0f);
    Rigidbody& rb = *o->getComponent<Rigidbody>();
    steps(1);
    struct Case {
        const char* name;
        void (*act)(Rigidbody&);
        const char* logged;
    };
    const Case cases[] = {
        {"zero mass", [](Rigidbody& r) { r.setMass(0); }, "mass 0"},
        {"negative mass", [](Rigidbody& r) { r.setMass(-3); }, "mass -3"},
        {"NaN mass", [](Rigidbody& r) { r.setMass(std::nanf("")); }, "mass nan"},
        {"NaN force", [](Rigidbody& r) { r.addForce(Vector3(std::nanf(""), 0, 0)); }, "force on 'Crate7'"},
        {"infinite torque", [](Rigidbody& r) { r.addTorque(Vector3(0, INFINITY, 0)); }, "torque on 'Crate7'"},
        {"NaN teleport",
         [](Rigidbody& r) {
             // A bad transform is noticed only when the engine reads it, so this case runs a step
             // itself before the log is checked.
             r.gameObject()->transform().setPosition(Vector3(0, std::nanf(""), 0));
             Engine::current().tick(kStep);
         },
         "not finite"},
        {"NaN centre of mass", [](Rigidbody& r) { r.setCenterOfMass(Vector3(std::nanf(""), 0, 0)); }, "centre of mass"},
        {"zero inertia", [](Rigidbody& r) { r.setInertiaTensor(Vector3(0, 1, 1)); }, "three positive values"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a line left by an earlier one cannot satisfy this check. The
        // body is shared, so each case also starts from what the earlier bad calls left behind.
        Log::clear();
        c.act(rb);
        EXPECT_TRUE(Log::contains(c.logged)) << c.name;
        EXPECT_TRUE(Log::contains("Crate7")) << c.name << ": the line names the object";
    }
    EXPECT_EQ(rb.mass(), 2.0f);
    // Gravity is still on, so a body that kept its last good state goes on falling from y = 5,
    // while a NaN that got in would spread to the position.
    steps(10);
    EXPECT_TRUE(std::isfinite(o->transform().position().y));
    EXPECT_LT(o->transform().position().y, 5.0f) << "the simulation keeps running";
}

TEST_F(RigidbodyMotionTest, BodyMadeAtANonFinitePositionStartsAtTheOrigin) {
    GameObject* o = box("Lost", Vector3(std::nanf(""), 0, 0), Vector3(1, 1, 1), 1.0f);
    steps(5);
    EXPECT_TRUE(Log::contains("'Lost' starts at a position that is not finite"));
    EXPECT_NEAR(o->transform().position().x, 0.0f, 1e-6f);
    // Gravity has already moved the body in y, so only x can be compared with the origin.
    EXPECT_TRUE(std::isfinite(o->transform().position().y));
}

TEST_F(RigidbodyMotionTest, ZeroSizeColliderIsReportedAndSkipped) {
    GameObject* flat = box("FlatThing", Vector3(0, 0, 0), Vector3(1, 0, 1));
    GameObject* rock = ball("Rock", Vector3(0, 2, 0), 0.5f, 1.0f);
    // Forty steps are 0.8 s, a free fall of about 3.1 m, from y = 2 to about -1.1. On a working
    // collider the rock would stop near y = 0.5.
    steps(40);
    EXPECT_TRUE(Log::contains("FlatThing"));
    EXPECT_LT(rock->transform().position().y, 0.0f) << "nothing to stand on: the rock falls past it";
    (void)flat;
}

TEST_F(RigidbodyMotionTest, RestingBodyFallsAsleepAndAPushWakesIt) {
    box("Ground", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
    GameObject* crate = box("Crate", Vector3(0, 0.5f, 0), Vector3(1, 1, 1), 1.0f);
    Rigidbody& rb = *crate->getComponent<Rigidbody>();
    steps(200);
    EXPECT_TRUE(rb.isSleeping());
    rb.addForce(Vector3(0, 0, 5), ForceMode::VelocityChange);
    steps(1);
    EXPECT_FALSE(rb.isSleeping());
    // One step of ground friction takes only part of the 5 m/s, so the bound shows that the push
    // itself was kept on waking.
    EXPECT_GT(rb.velocity().z, 1.0f);
}

} // namespace
} // namespace physics_test
