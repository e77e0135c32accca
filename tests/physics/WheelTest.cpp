// Wheel colliders: driving, braking, resting height, ramp edges, fast bodies,
// and a heavy bike riding the rolling track.
#include "PhysicsFixture.h"

#include "bench/physics/EngineRide.h"
#include "bench/physics/TrackLayout.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/WheelCollider.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace physics_test {
namespace {

constexpr float kRadius = 0.3f, kTravel = 0.2f, kTarget = 0.5f;
constexpr float kAxleY = -0.2f;  // wheel centres below the body origin, metres

// Bike and wheel set-up shared by the tests below. The three pointers are null until makeBike()
// runs, and they only refer to parts of the bike it created.
class WheelTest : public PhysicsFixture {
protected:
    // A 150 kg two-wheeler heading along +x, held upright in the x-y plane.
    void makeBike(const Vector3& at) {
        GameObject* o = GameObject::create("Bike");
        // A yaw of 90 degrees turns the bike's own +z to world +x, so wheels at local z of 0.6 and
        // -0.6 stand at world x of 0.6 and -0.6 from the body.
        o->transform().setPositionAndRotation(at, Quaternion::euler(0, 90, 0));
        o->addComponent<BoxCollider>()->setSize(Vector3(0.3f, 0.3f, 1.2f));
        body = o->addComponent<Rigidbody>();
        body->setMass(150);
        // These axes are the world's: the bike cannot leave the x-y plane, lean or steer, but it
        // can still pitch about z, which the springs and the slope test need.
        body->setConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
        // Set by hand because the small chassis box would be too easy to tip: a solid 150 kg box
        // of this size has only about 19 kg m^2 about x and y.
        body->setInertiaTensor(Vector3(40, 40, 10));  // kg m^2: pitch and yaw of a bike with its rider
        front = wheel(*o, "coll_front_wheel", 0.6f);
        rear = wheel(*o, "coll_rear_wheel", -0.6f);
    }
    // Hangs a wheel on its own child object, z metres ahead of the body origin along the bike. The
    // contact tests tell the wheels apart by the object's name.
    WheelCollider* wheel(GameObject& bike, const char* name, float z) {
        GameObject* o = GameObject::create(name, &bike.transform());
        o->transform().setLocalPosition(Vector3(0, kAxleY, z));
        WheelCollider* w = o->addComponent<WheelCollider>();
        w->setRadius(kRadius);
        w->setSuspensionDistance(kTravel);
        w->setSuspensionSpring({30000, 3000, kTarget});
        return w;
    }
    Rigidbody* body = nullptr;
    WheelCollider* front = nullptr;
    WheelCollider* rear = nullptr;
};

TEST_F(WheelTest, BikeRestsAtTheSpringTargetWithoutShaking) {
    box("Ground", Vector3(0, -0.5f, 0), Vector3(100, 1, 4));
    // At this height the fully extended tyres hang 0.05 m above the ground (0.75 - 0.2 - 0.2 -
    // 0.3), so the bike first drops onto its springs and has 3 s to settle.
    makeBike(Vector3(0, 0.75f, 0));
    steps(150);
    // Resting: the wheel centre sits target x travel up from full extension.
    const float expectedY = kRadius + kTravel * (1 - kTarget) - kAxleY;
    // Start values beyond any real height, so the first sample replaces both. The loop then
    // watches one second of rest.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 50; ++i) {
        steps(1);
        lowest = std::min(lowest, body->position().y);
        highest = std::max(highest, body->position().y);
    }
    // The expected height is 0.3 + 0.2 x 0.5 + 0.2 = 0.6 m.
    EXPECT_NEAR(body->position().y, expectedY, 0.01f);
    EXPECT_LT(highest - lowest, 0.001f) << "no jitter at rest";
    EXPECT_LT(std::fabs(body->velocity().x), 0.01f) << "no creep at rest";
    EXPECT_TRUE(front->isGrounded() && rear->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(rear->getGroundHit(hit));
    // Half of 150 kg x 9.81 is about 736 N.
    EXPECT_NEAR(hit.force, 0.5f * 150 * 9.81f, 30.0f) << "each wheel carries half the weight";
    EXPECT_GT(hit.normal.y, 0.99f);
}

TEST_F(WheelTest, MotorAcceleratesAndBrakeStopsTheBike) {
    box("Ground", Vector3(0, -0.5f, 0), Vector3(400, 1, 4));
    makeBike(Vector3(-150, 0.75f, 0));
    // A second to settle first, so the drop onto the springs is not mixed into the drive.
    steps(50);
    rear->setMotorTorque(200);
    steps(150);
    const float speed = body->velocity().x;
    EXPECT_GT(speed, 5.0f) << "3 s of drive torque";
    // Rolling towards +x counts as positive. Without slip, 5 m/s on a 0.3 m wheel is about 159
    // rpm.
    EXPECT_GT(rear->rpm(), 0.0f);
    // Driving takes some slip (the curve's rising side), never a wheel spinning away.
    EXPECT_NEAR(rear->rpm() * 2 * 3.14159f / 60 * kRadius, speed, 0.3f * speed);
    rear->setMotorTorque(0);
    // Each brake could give 1500 / 0.3 = 5000 N at the tread, far more than the 736 N or so the
    // wheel carries, so the tyres' grip should limit the stop and not the brake torque.
    rear->setBrakeTorque(1500);
    front->setBrakeTorque(1500);
    int stepsToStop = 0;
    // The step limit ends the loop if the brakes fail, and the check below then reports it.
    while (body->velocity().x > 0.01f && stepsToStop < 500) {
        steps(1);
        ++stepsToStop;
    }
    EXPECT_LT(stepsToStop, 200) << "the brakes stop the bike";
    // One more second on the brakes catches a bike that creeps on or is pushed backwards after
    // stopping.
    steps(50);
    EXPECT_LT(std::fabs(body->velocity().x), 0.01f) << "and hold it";
    EXPECT_LT(std::fabs(rear->rpm()), 1.0f);
}

TEST_F(WheelTest, BrakedBikeHoldsOnASlopeAndRollsWhenReleased) {
    GameObject* slope = box("Slope", Vector3(0, -0.5f, 0), Vector3(60, 1, 4));
    slope->transform().setRotation(Quaternion::euler(0, 0, 15));  // rising towards +x
    makeBike(Vector3(0, 0.75f, 0));
    // The right-hand rotation applies first: the bike is turned to face +x and then tilted with
    // the slope. In the other order the 15 degrees would be about the bike's own long axis and
    // lean it sideways.
    body->transform().setRotation(Quaternion::euler(0, 0, 15) * Quaternion::euler(0, 90, 0));
    // Holding 150 kg on 15 degrees takes about 381 N along the slope, or 114 N m at the tread, so
    // two brakes of 400 have plenty to spare.
    front->setBrakeTorque(400);
    rear->setBrakeTorque(400);
    steps(100);
    const Vector3 parked = body->position();
    steps(100);
    EXPECT_LT((body->position() - parked).magnitude(), 0.005f) << "2 s on the brakes: no creep down the slope";
    front->setBrakeTorque(0);
    rear->setBrakeTorque(0);
    steps(100);
    // Rolling freely at g sin 15, about 2.5 m/s^2, would cover some 5 m in these 2 s, so 1 m
    // leaves room for rolling losses.
    EXPECT_LT(body->position().x, parked.x - 1.0f) << "released, it rolls back down";
}

TEST_F(WheelTest, LandingOffALedgeKeepsItsSpeedAndDoesNotBounceOff) {
    box("Ledge", Vector3(-80, 0.5f, 0), Vector3(40, 1, 4));   // top at y = 1, ends at x = -60
    // It begins at x = -60, right where the ledge ends, so the bike meets a clean drop of 1 m.
    box("Road", Vector3(40, -0.5f, 0), Vector3(200, 1, 4));   // top at y = 0
    // The resting height of 0.6 m above the ledge top, plus 0.02 m.
    makeBike(Vector3(-95, 1.62f, 0));
    rear->setMotorTorque(150);
    while (body->position().x < -64) steps(1);
    // The drive is cut with the front wheel at about x = -63.4, still on the ledge, so the
    // take-off speed is not changed by a driven wheel on the edge or in the air.
    rear->setMotorTorque(0);
    const float takeOff = body->velocity().x;
    float fastestRise = 0, lowest = 1e9f;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // Past x = -58 the rear wheel, 0.6 m behind the body, has left the ledge too. Counting
        // only steps with a wheel on the ground measures the rebound of the springs.
        if (body->position().x > -58 && (front->isGrounded() || rear->isGrounded()))
            fastestRise = std::max(fastestRise, body->velocity().y);
        lowest = std::min(lowest, body->position().y);
    }
    // A slow bike would barely fly and make the landing checks meaningless, so the test stops
    // here.
    ASSERT_GT(takeOff, 8.0f);
    EXPECT_LT(fastestRise, 1.0f) << "the springs take the landing without throwing the bike back up";
    // The chassis box is 0.3 m high, so its bottom is 0.15 m below the body when it is level.
    EXPECT_GT(lowest - 0.15f, 0.0f) << "the chassis never reaches the road";
    EXPECT_NEAR(body->velocity().x, takeOff, 0.1f * takeOff) << "rolling on at about the take-off speed";
    EXPECT_TRUE(front->isGrounded() && rear->isGrounded());
}

TEST_F(WheelTest, WheelPastARampEdgeStillStandsOnIt) {
    // The front wheel's centre is 0.15 m past the end of the block: a ray under its centre would
    // find nothing, the tyre's rim is still on the edge.
    box("Block", Vector3(0, -0.5f, 0), Vector3(2, 1, 4));
    makeBike(Vector3(1.0f - 0.6f + 0.15f, 0.6f, 0));
    // The whole body is pinned, so it cannot tip or slide off and only the wheel's own search for
    // ground is tested.
    body->setConstraints(FreezePosition | FreezeRotation);
    steps(30);
    EXPECT_TRUE(front->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(front->getGroundHit(hit));
    EXPECT_NEAR(hit.point.x, 1.0f, 0.02f) << "the contact is the edge";
    // The edge is 0.15 m behind the wheel's centre and one radius of 0.3 m away, so the line from
    // the edge to the centre leans 30 degrees and its y part is about 0.87.
    EXPECT_LT(hit.normal.y, 0.99f) << "seen at an angle, so the wheel rolls off instead of sinking";
}

TEST_F(WheelTest, HeavyBikeRidesTheRollingTrackWithoutSinkingOrLaunching) {
    bench::EngineRide ride;
    // Starts far below any real value, as it keeps the largest one. Above zero it would mean that
    // the chassis bottom went under the road.
    float worstDrop = -1e9f, fastestRise = 0;
    int airSteps = 0;
    for (int i = 0; i < 500; ++i) {
        steps(1);
        const Vector3 p = ride.bike().position();
        const float road = bench::roadHeight(p.x);
        worstDrop = std::max(worstDrop, road - (p.y - 0.3f));  // chassis bottom below the road
        // The first 51 steps, about a second, are left out so that settling onto the springs does
        // not count as a launch.
        if (i > 50) fastestRise = std::max(fastestRise, ride.bike().velocity().y);
        // A step counts only when both wheels are off the ground; one lifted wheel on a crest is
        // allowed. The limit of 25 is half a second out of the roughly 9 s watched.
        if (i > 50 && !ride.rearWheel().isGrounded() && !ride.frontWheel().isGrounded()) ++airSteps;
    }
    EXPECT_GT(ride.bike().position().x, 60.0f) << "it got going";
    EXPECT_LT(worstDrop, 0.0f) << "the chassis never touched the road";
    EXPECT_LT(fastestRise, 3.0f) << "hill crests do not throw it up";
    EXPECT_LT(airSteps, 25) << "it stays on its wheels";
}

TEST_F(WheelTest, FastBodyDoesNotTunnelThroughAThinRamp) {
    box("Ramp", Vector3(0, 0, 0), Vector3(0.05f, 4, 4));
    GameObject* shot = box("Shot", Vector3(-3, 0, 0), Vector3(0.3f, 0.3f, 0.3f), 200.0f);
    Rigidbody& rb = *shot->getComponent<Rigidbody>();
    rb.setUseGravity(false);
    steps(1);
    // Left alone, the box would stop at x = -1.89, -0.78 and 0.33 on successive steps. It is 0.3 m
    // wide and the ramp 0.05 m thick, so none of these places overlaps the ramp: only a check
    // along the path between them can find the hit.
    rb.setVelocity(Vector3(200.0f / 3.6f, 0, 0));  // 200 km/h: 1.1 m per step
    steps(10);
    EXPECT_LT(shot->transform().position().x, 0.0f);
}

// Notes the contact callbacks a wheel object receives.
class WheelContacts : public Component {
public:
    void onCollisionEnter(const Collision& c) override { seen.push_back("enter " + c.gameObject->name()); }
    void onCollisionExit(const Collision& c) override { seen.push_back("exit " + c.gameObject->name()); }
    void onTriggerEnter(Collider& other, Collider&) override {
        seen.push_back("trigger enter " + other.gameObject()->name());
    }
    void onTriggerExit(Collider& other, Collider&) override { seen.push_back("trigger exit " + other.gameObject()->name()); }
    std::vector<std::string> seen;
};

TEST_F(WheelTest, WheelHearsTheGroundItRollsOnAndTheTriggersItPasses) {
    box("Road", Vector3(0, -0.5f, 0), Vector3(200, 1, 4));
    GameObject* gate = box("Gate", Vector3(-20, 0.5f, 0), Vector3(1, 1, 4));
    gate->getComponent<Collider>()->setIsTrigger(true);
    makeBike(Vector3(-40, 0.62f, 0));
    // Put on the wheel's own object, not the bike's root, so this tests that the callbacks reach
    // the wheel itself.
    auto* log = front->gameObject()->addComponent<WheelContacts>();
    steps(20);
    // Twenty steps of contact may give only one Enter.
    ASSERT_EQ(log->seen, (std::vector<std::string>{"enter Road"}));
    rear->setMotorTorque(150);
    steps(250);
    // The gate ends at x = -19.5, so by now both wheels are well past it and the Exit must have
    // come.
    ASSERT_GT(body->position().x, -15.0f) << "rode through the gate";
    // The whole list is compared, so a second Enter, or an Exit from the road while rolling or
    // inside the gate, would fail as well.
    EXPECT_EQ(log->seen, (std::vector<std::string>{"enter Road", "trigger enter Gate", "trigger exit Gate"}));
    WheelHit hit;
    ASSERT_TRUE(front->getGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Road");
}

// Notes every collision Enter as "receiver: own-part/other", with " (wheel)" when a wheel's probe made it.
class ProbeMarks : public Component {
public:
    // Several components write to one list owned by the test, which has to outlive the callbacks.
    explicit ProbeMarks(std::vector<std::string>* seen) : seen_(seen) {}
    void onCollisionEnter(const Collision& c) override {
        seen_->push_back(gameObject()->name() + ": " + c.thisCollider->gameObject()->name() + "/" +
                         c.gameObject->name() + (c.wheelProbe ? " (wheel)" : ""));
    }

private:
    std::vector<std::string>* seen_;
};

TEST_F(WheelTest, WheelGroundContactsAreMarkedAsProbesOnBothSides) {
    GameObject* road = box("Road", Vector3(0, -0.5f, 0), Vector3(20, 1, 4));
    makeBike(Vector3(0, 0.62f, 0));
    box("Crate", Vector3(5, 0.5f, 0), Vector3(0.5f, 0.5f, 0.5f), 5.0f);  // a solid body landing beside it
    std::vector<std::string> seen;
    // Added before the first step, so the first contacts are heard. The rear wheel and the crate
    // get no listener, so they appear only in what the others report.
    for (GameObject* o : {road, body->gameObject(), front->gameObject()}) o->addComponent<ProbeMarks>(&seen);
    steps(40);
    // Sorted because the order in which the receivers are called is not part of what is tested.
    std::sort(seen.begin(), seen.end());
    // The front wheel's contact appears three times, at the wheel, the bike and the road; the rear
    // wheel's twice, as its own object does not listen.
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "Bike: coll_front_wheel/Road (wheel)",
                        "Bike: coll_rear_wheel/Road (wheel)",
                        "Road: Road/Crate",
                        "Road: Road/coll_front_wheel (wheel)",
                        "Road: Road/coll_rear_wheel (wheel)",
                        "coll_front_wheel: coll_front_wheel/Road (wheel)",
                    }))
        << "the bike's root hears each wheel by name, marked; the crate's landing is a plain collision";
}

// Keeps, once a frame after every update, where the bike and its front wheel are drawn and simulated.
class PoseProbe : public Component {
public:
    PoseProbe(Rigidbody* body, WheelCollider* wheel) : body_(body), wheel_(wheel) {}
    void fixedUpdate() override {
        // Once false it stays false, so one bad step anywhere in the run shows at the end. The
        // comparison is exact because the transform has to hold the simulated pose itself.
        fixedSawSimulated = fixedSawSimulated && transform().position() == body_->position();
    }
    void lateUpdate() override {
        // Read in lateUpdate because the transform holds the drawn pose only during the frame;
        // after the tick it is back on the simulated one, and a test reading it then would miss
        // the blend.
        drawnBody = transform().position();
        simulatedBody = body_->position();
        Quaternion q;
        wheel_->getDrawnPose(drawnWheel, q);
        wheel_->getWorldPose(simulatedWheel, q);
    }
    Vector3 drawnBody, simulatedBody, drawnWheel, simulatedWheel;
    bool fixedSawSimulated = true;

private:
    Rigidbody* body_;
    WheelCollider* wheel_;
};

TEST_F(WheelTest, DrawnWheelRidesTheInterpolatedBodyOneStepBehindTheSimulation) {
    // A bike gliding through the air at 3 m/s, drawn at 60 frames a second over 50 steps a second:
    // a step falls in five frames of six.
    constexpr float kSpeed = 3.0f;           // m/s
    constexpr float kFrame = 1.0f / 60.0f;   // seconds
    makeBike(Vector3(0, 10, 0));
    body->setUseGravity(false);
    body->setInterpolation(RigidbodyInterpolation::Interpolate);
    auto* probe = body->gameObject()->addComponent<PoseProbe>(body, front);
    steps(1);
    body->setVelocity(Vector3(kSpeed, 0, 0));
    steps(1);  // moving from here on, one step a frame
    const float start = body->position().x;
    Vector3 wheelCentre;
    Quaternion turn;
    front->getWorldPose(wheelCentre, turn);
    // Nothing touches the wheels and the body does not turn, so this offset stays the same for the
    // whole glide and fits both the drawn and the simulated pair.
    const Vector3 wheelOffset = wheelCentre - body->position();
    double seconds = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        engine.tick(kFrame);
        seconds += kFrame;
        // The small addition keeps a frame that ends right on a step from being counted one short:
        // six frames are 0.1 s, and rounding could leave the quotient a hair under 5.
        const int stepsDone = int(std::floor(seconds / kStep + 1e-6));
        const std::string name = "frame " + std::to_string(frame);
        // The drawn pose is where the simulation was one step ago, at every frame alike.
        EXPECT_NEAR(probe->drawnBody.x, start + kSpeed * float(seconds - kStep), 1e-4f) << name;
        // The simulated pose moves in jumps of 0.06 m. After frame 1 no step has run, so it is
        // still at the start and the drawn one 0.01 m behind; after frame 2 they are 0.06 and 0.04
        // m ahead.
        EXPECT_NEAR(probe->simulatedBody.x, start + kSpeed * kStep * float(stepsDone), 1e-4f) << name;
        EXPECT_NEAR((probe->drawnWheel - probe->drawnBody - wheelOffset).magnitude(), 0.0f, 1e-4f)
            << name << ": the drawn wheel sits on the drawn body";
        EXPECT_NEAR((probe->simulatedWheel - probe->simulatedBody - wheelOffset).magnitude(), 0.0f, 1e-4f)
            << name << ": the simulated wheel on the simulated body";
        EXPECT_NEAR(body->transform().position().x, body->position().x, 1e-6f)
            << name << ": between frames the transform is back on the simulated pose";
    }
    EXPECT_TRUE(probe->fixedSawSimulated) << "fixedUpdate never reads a drawn pose";
}

TEST_F(WheelTest, DrawnSpinAndSuspensionBlendBetweenSteps) {
    // Rolling on the road at a steady speed: the drawn wheel turns a share of each step's turn.
    box("Road", Vector3(0, -0.5f, 0), Vector3(400, 1, 4));
    makeBike(Vector3(-150, 0.62f, 0));
    body->setInterpolation(RigidbodyInterpolation::Interpolate);
    auto* probe = body->gameObject()->addComponent<PoseProbe>(body, front);
    rear->setMotorTorque(150);
    steps(100);
    // The motor is cut and a few steps pass so that the speed is steady: the turn of one step is
    // compared with that of the next.
    rear->setMotorTorque(0);
    steps(5);
    Quaternion before, after, drawn;
    Vector3 centre;
    front->getWorldPose(centre, before);
    engine.tick(kStep * 0.5f);  // no step: half way
    front->getDrawnPose(centre, drawn);
    // The drawn pose lies between the last two steps, so this is half a turn back from the last
    // one. The angle has no sign, and at a steady speed it is also half of the turn to come.
    const float drawnTurn = Quaternion::angle(before, drawn);
    engine.tick(kStep * 0.5f);  // the step
    front->getWorldPose(centre, after);
    const float stepTurn = Quaternion::angle(before, after);
    // With hardly any turn the comparison below would pass for a wheel that is not blended at all.
    ASSERT_GT(stepTurn, 5.0f) << "degrees a step: it rolls";
    EXPECT_NEAR(drawnTurn, 0.5f * stepTurn, 0.05f * stepTurn) << "half a step drawn, half the turn";
    // On a flat road the suspension hardly moves, so blending must leave the wheel at the same
    // height under the body.
    EXPECT_NEAR(probe->drawnWheel.y - probe->drawnBody.y, probe->simulatedWheel.y - probe->simulatedBody.y, 1e-3f);
}

TEST_F(WheelTest, OverlapsFindTheTyreButRaysPassThroughIt) {
    box("Road", Vector3(0, -0.5f, 0), Vector3(20, 1, 4));
    makeBike(Vector3(0, 0.62f, 0));
    steps(20);
    Vector3 centre;
    Quaternion turn;
    front->getWorldPose(centre, turn);
    // A launch pad's test: a 0.5 m sphere at road level under the front tyre.
    const Vector3 pad(centre.x, 0.0f, 0.0f);
    bool feelsTyre = false;
    // Triggers are left out of the search, so the tyre has to be found as a solid collider.
    for (Collider* c : Physics::overlapSphere(pad, 0.5f, Physics::kAllLayers, QueryTriggerInteraction::Ignore))
        feelsTyre = feelsTyre || c == front;
    EXPECT_TRUE(feelsTyre);
    RaycastHit hit;
    // The ray starts inside the tyre and meets the road 0.3 m below.
    ASSERT_TRUE(Physics::raycast(centre, Vector3::down(), 5.0f, hit));
    EXPECT_EQ(hit.collider->gameObject()->name(), "Road") << "a ray from the wheel centre finds the road, not the tyre";
}

TEST_F(WheelTest, LayerSwitchLetsTheWheelsDropThroughTheGround) {
    constexpr int kBikeLayer = 8, kRoadLayer = 10;
    GameObject* road = box("Road", Vector3(0, -0.5f, 0), Vector3(20, 1, 4));
    road->setLayer(kRoadLayer);
    makeBike(Vector3(0, 0.62f, 0));
    // The wheels are objects of their own, so they are moved to the bike's layer together with the
    // body.
    for (GameObject* o : {body->gameObject(), front->gameObject(), rear->gameObject()}) o->setLayer(kBikeLayer);
    steps(20);
    ASSERT_TRUE(front->isGrounded());
    Physics::ignoreLayerCollision(kBikeLayer, kRoadLayer, true);
    // One step is enough: the wheels have to drop ground they were already standing on, not just
    // refuse new contacts.
    steps(1);
    EXPECT_FALSE(front->isGrounded());
    steps(30);
    // About 0.6 s of free fall takes the body from 0.6 m to below -1 m. If only the wheels obeyed
    // the switch, the chassis would come to lie on the road at about 0.15 m.
    EXPECT_LT(body->position().y, -1.0f);
}

} // namespace
} // namespace physics_test
