#include "content/bikes/BikeBuilder.h"

#include "content/bikes/BikeLibrary.h"
#include "content/bikes/BikeLife.h"
#include "content/bikes/BikeMeshes.h"
#include "content/bikes/RiderBuilder.h"
#include "content/scenes/SceneList.h"
#include "game/bike/BikeController.h"
#include "game/props/CarBoxCheckDown.h"
#include "game/props/collide.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshRenderer.h"

#include <cmath>

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {
const Vector3 kRiderCollider{0.3f, 0.6f, 0.35f}; // metres: landing on the head is a crash, not a pass through the road
const Vector3 kRiderSeat{0, 0.75f, -0.1f};       // metres, centre of the rider's collider
constexpr float kDeg = 3.14159265f / 180;
// The swing arm turns 100 degrees per metre of rear-wheel travel (the controller's rule), so an
// arm of this length, times 1 / cos of its resting angle, keeps its end on the axle.
constexpr float kArmDegreesPerMetre = 100;
constexpr float kArmPitchOffset = -8;            // degrees, the same rule's offset
constexpr float kForkBelowWheel = 0.15f;         // metres, the lower fork's place above the wheel (the rule's)
constexpr float kForkGap = 0.1f;                 // metres, each fork leg from the middle

// The drawn wheel: spins about its local x (the axle). Tyre, rim and what fills it, by style.
void drawWheel(GameObject& visible, const BikeData& bike, BikeMeshes& looks) {
    const WheelLooks& w = bike.looks.wheels;
    const float r = bike.tuning.wheelRadius;
    const float rim = r - 2 * w.tyre;  // metres, the rim's outer edge
    GameObject* tyre = node(visible, "Tyre", Vector3::zero());
    tyre->transform().setLocalEulerAngles({0, 0, 90});
    tyre->addComponent<engine::MeshRenderer>(looks.torus(r - w.tyre, w.tyre), looks.material("tyre"));
    GameObject* band = node(*tyre, "Rim", Vector3::zero());
    band->addComponent<engine::MeshRenderer>(looks.torus(rim, 0.018f), looks.material(w.rim));
    const float hubRadius = 0.055f;
    drawnPart(visible, "Hub", looks.mesh("cylinder"), looks.material(w.hub), Vector3::zero(), {0.11f, 0.16f, 0.11f}, {0, 0, 90});
    drawnPart(visible, "Rotor", looks.mesh("cylinder"), looks.material("metal"), {0.065f, 0, 0},
              {rim * 1.1f, 0.01f, rim * 1.1f}, {0, 0, 90});
    if (w.style == "disc") {
        drawnPart(visible, "Disc", looks.mesh("cylinder"), looks.material(w.rim), Vector3::zero(), {rim * 2, 0.05f, rim * 2},
                  {0, 0, 90});
        // A disc shows its turning only by a mark on it.
        for (int i = 0; i < w.spokes; ++i) {
            const float a = 360.0f * float(i) / float(w.spokes);
            GameObject* arm = node(visible, "Mark", Vector3::zero());
            arm->transform().setLocalEulerAngles({a, 0, 0});
            drawnPart(*arm, "Stripe", looks.mesh("box"), looks.material(w.hub), {0, rim * 0.6f, 0}, {0.056f, rim * 0.5f, 0.05f});
        }
        return;
    }
    const bool cast = w.style == "cast";
    const float thick = cast ? 0.045f : 0.012f;
    const float length = rim - hubRadius;
    for (int i = 0; i < w.spokes; ++i) {
        const float a = 360.0f * float(i) / float(w.spokes);
        GameObject* arm = node(visible, "Spoke", Vector3::zero());
        // Wire spokes cross from either side of the hub; cast arms run straight.
        const float side = cast ? 0 : (i % 2 == 0 ? 0.035f : -0.035f);
        arm->transform().setLocalEulerAngles({a, cast ? 0.0f : side * 60, 0});
        drawnPart(*arm, "Bar", looks.mesh("box"), looks.material(w.rim), {side, hubRadius + length * 0.5f, 0},
                  {thick, length, cast ? thick * 1.6f : thick});
    }
}

// Where the wheel rests: on its springs, below its collider.
float restingWheelY(const BikeTuning& t) { return t.axleY - t.suspensionDistance * (1 - t.spring.targetPosition); }

// The collider with its drawn wheel as first child.
engine::WheelCollider* wheel(GameObject& root, const char* name, const char* drawn, float z, const BikeData& bike,
                             BikeMeshes& looks) {
    const BikeTuning& t = bike.tuning;
    GameObject* o = node(root, name, {0, t.axleY, z});
    auto* w = o->addComponent<engine::WheelCollider>();
    t.setUpWheel(*w);
    o->addComponent<collide>(); // the wheel's own prop rules, by its name ("front", "rear")
    // Drawn where it rests on its springs, so a bike shown standing still (garage, pictures) looks right.
    GameObject* visible = node(*o, drawn, {0, restingWheelY(t) - t.axleY, 0});
    drawWheel(*visible, bike, looks);
    return w;
}

// The swing arm: two legs from a pivot ahead of the rear axle, placed so the controller's
// pitch rule keeps their ends on the axle as the wheel moves.
GameObject* swingArm(GameObject& root, const BikeData& bike, BikeMeshes& looks) {
    const BikeTuning& t = bike.tuning;
    const float wheelLocal = -t.suspensionDistance * (1 - t.spring.targetPosition);
    const float pitch = (wheelLocal * kArmDegreesPerMetre + kArmPitchOffset) * kDeg; // radians, negative: tail down
    const float length = 180 / (3.14159265f * kArmDegreesPerMetre) / std::cos(pitch);
    const Vector3 axle{0, restingWheelY(t), t.rearZ};
    const Vector3 pivot = axle + Vector3(0, -std::sin(pitch), std::cos(pitch)) * length;
    GameObject* swing = node(root, "rearPendulumn", pivot);
    swing->transform().setLocalEulerAngles({pitch / kDeg, 0, 0});
    auto colour = looks.material(bike.looks.chassis.swingArm);
    for (float x : {-kForkGap, kForkGap}) {
        tubePart(*swing, "Arm", looks, colour, {x, 0, 0}, {x, 0, -length}, 0.03f);
    }
    tubePart(*swing, "Brace", looks, colour, {-kForkGap, 0, -0.1f}, {kForkGap, 0, -0.1f}, 0.025f);
    tubePart(*swing, "Pivot", looks, looks.material("metal"), {-kForkGap - 0.03f, 0, 0}, {kForkGap + 0.03f, 0, 0}, 0.035f);
    return swing;
}

// A child of `moving` that undoes its resting place: parts under it are placed in the bike's
// own coordinates and then ride along with `moving` (a mudguard over its wheel).
GameObject* mount(GameObject& moving, const Vector3& restPosition, const engine::Quaternion& restRotation) {
    GameObject* m = node(moving, "Mount", Vector3::zero());
    const engine::Quaternion undo = engine::Quaternion::inverse(restRotation);
    m->transform().setLocalRotation(undo);
    m->transform().setLocalPosition(undo * (Vector3::zero() - restPosition));
    return m;
}

void attachedParts(const BikeData& bike, BikeController& c, BikeMeshes& looks) {
    const BikeTuning& t = bike.tuning;
    GameObject* fork = nullptr;
    GameObject* arm = nullptr;
    for (const BikePart& p : bike.looks.parts) {
        if (p.attach == "fork") {
            // The controller keeps the sliders' node this far below the wheel's local height.
            const float restY = -t.suspensionDistance * (1 - t.spring.targetPosition) - kForkBelowWheel;
            if (!fork) fork = mount(*c.suspensionFront_down, {0, restY, t.frontZ}, engine::Quaternion::identity());
            looks.addPart(*fork, p);
        } else if (p.attach == "swingArm") {
            const engine::Transform& a = c.rearPendulumn->transform();
            if (!arm) arm = mount(*c.rearPendulumn, a.localPosition(), a.localRotation());
            looks.addPart(*arm, p);
        }
    }
}

// The fork: stanchions and the handlebar turn with the steering; the sliders below ride with
// the front wheel (the controller moves their node with it).
void fork(GameObject& root, BikeController& c, const BikeData& bike, BikeMeshes& looks) {
    const BikeTuning& t = bike.tuning;
    const ChassisLooks& ch = bike.looks.chassis;
    const Vector3 axle{0, restingWheelY(t), t.frontZ};
    const Vector3 up{0, std::cos(ch.rake * kDeg), -std::sin(ch.rake * kDeg)};
    const Vector3 top = axle + up * ch.forkLength;
    GameObject* steering = node(root, "steeringWheel", top);
    auto stanchion = looks.material(ch.fork);
    for (float x : {-kForkGap, kForkGap}) {
        tubePart(*steering, "UpperFork", looks, stanchion, {x, 0, 0}, Vector3(x, 0, 0) - up * (ch.forkLength * 0.62f), 0.028f);
    }
    tubePart(*steering, "Clamp", looks, looks.material("metal"), {-kForkGap - 0.04f, 0, 0}, {kForkGap + 0.04f, 0, 0}, 0.03f);
    // The bar: from the clamp out to where the rider's hands are.
    const RiderSkin& r = bike.rider;
    const Vector3 grip = r.grip - top;
    auto bar = looks.material(ch.handlebar);
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 end{grip.x * side, grip.y, grip.z};
        const Vector3 bend{end.x * 0.45f, end.y, end.z};
        tubePart(*steering, "Riser", looks, bar, {side * 0.04f, 0, 0}, bend, 0.017f);
        tubePart(*steering, "Bar", looks, bar, bend, end, 0.017f);
        tubePart(*steering, "Grip", looks, looks.material("tyre"), end, end + Vector3(side * 0.1f, 0, 0), 0.022f);
    }
    c.steeringWheel = steering;

    // In its node the axle sits at axleY + 0.15 whatever the wheel does (see the fork rule).
    GameObject* lower = node(root, "suspensionFront_down", {0, restingWheelY(t) - t.axleY - kForkBelowWheel, t.frontZ});
    const Vector3 foot{0, t.axleY + kForkBelowWheel, 0};
    auto slider = looks.material(ch.slider);
    for (float x : {-kForkGap, kForkGap}) {
        const Vector3 start = foot + Vector3(x, 0, 0);
        tubePart(*lower, "LowerFork", looks, slider, start, start + up * (ch.forkLength * 0.5f), 0.038f);
    }
    tubePart(*lower, "Axle", looks, looks.material("metal"), foot + Vector3(-kForkGap, 0, 0), foot + Vector3(kForkGap, 0, 0), 0.02f);
    c.suspensionFront_down = lower;
}

engine::Rigidbody* body(GameObject& root, const BikeTuning& t) {
    auto* chassis = root.addComponent<engine::BoxCollider>();
    chassis->setSize(t.chassisSize);
    chassis->setCenter(t.chassisCenter);
    GameObject* collider = node(root, "RiderCollider", kRiderSeat);
    collider->setTag("Player"); // checkpoints and the finish look for the rider by this tag
    collider->addComponent<engine::BoxCollider>()->setSize(kRiderCollider);
    // The bike box: a trigger the frame's size, which breaks loose pieces, meets balls and plays placed sounds.
    GameObject* box = node(root, "CarBox", Vector3::zero());
    auto* reach = box->addComponent<engine::BoxCollider>();
    reach->setSize(t.chassisSize);
    reach->setCenter(t.chassisCenter);
    reach->setIsTrigger(true);
    box->addComponent<CarBoxCheckDown>();
    auto* b = root.addComponent<engine::Rigidbody>();
    b->setMass(t.mass);
    b->setInertiaTensor(t.inertia);
    b->setMaxAngularVelocity(t.maxAngularVelocity);
    b->setInterpolation(engine::RigidbodyInterpolation::Interpolate);
    b->setCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
    return b;
}

void wireController(BikeController& c, const BikeTuning& t) {
    c.normalCoM = t.normalCoM;
    c.EngineTorque = t.EngineTorque;
    c.frontBrakePower = t.frontBrakePower;
    c.airRes = t.airRes;
    c.MaxEngineRPM = t.MaxEngineRPM;
    c.EngineRedline = t.EngineRedline;
    c.MinEngineRPM = t.MinEngineRPM;
    c.GearRatio = t.GearRatio;
    c.groundedWeightFactor = t.groundedWeightFactor;
    c.inAirRotationSpeed = t.inAirRotationSpeed;
    c.whatToHit = ~((1u << kMotorcycleLayer) | (1u << kRagdollLayer)); // the probe never sees the bike itself
}

void effects(GameObject& root, BikeController& c, const BikeData& bike, BikeMeshes& looks) {
    // The exhaust puff and the nitro flame come out behind the bike, at its tail.
    const float tail = bike.tuning.rearZ - bike.tuning.wheelRadius * 0.4f;
    GameObject* exhaust = drawnPart(root, "exhaust", looks.mesh("sphere"), looks.colour("smoke", {0.55f, 0.55f, 0.58f, 1}),
                                    {0.16f, 0.0f, tail}, {0.12f, 0.12f, 0.12f});
    GameObject* thruster = drawnPart(root, "thruster", looks.mesh("capsule"), looks.colour("flame", {1, 0.55f, 0.1f, 1}),
                                     {0, 0.05f, tail - 0.15f}, {0.12f, 0.12f, 0.2f}, {90, 0, 0});
    thruster->getComponent<engine::MeshRenderer>()->sharedMaterial()->emission = {1, 0.45f, 0.05f, 1};
    exhaust->setActive(false);
    thruster->setActive(false);
    c.exhaust = exhaust;
    c.thruster = thruster;
}
} // namespace

float BikeBuilder::rideHeight(const BikeTuning& t) {
    return -t.axleY + t.suspensionDistance * (1 - t.spring.targetPosition) + t.wheelRadius;
}

BikeController* BikeBuilder::build(const BikeData& bike, GameObject* parent) {
    const BikeTuning& t = bike.tuning;
    BikeMeshes looks(bike, BikeLibrary::meshShelf(bike));
    GameObject* root = parent ? node(*parent, bike.name, Vector3::zero()) : GameObject::create(bike.name);
    root->setLayer(kMotorcycleLayer);
    root->setTag("player"); // what a jumping ball's own script launches
    for (const BikePart& p : bike.looks.parts) {
        if (p.attach == "body") looks.addPart(*root, p);
    }
    body(*root, t);
    auto* c = root->addComponent<BikeController>();
    c->coll_frontWheel = wheel(*root, "coll_front_wheel", "front_wheel", t.frontZ, bike, looks);
    c->coll_rearWheel = wheel(*root, "coll_rear_wheel", "rear_wheel", t.rearZ, bike, looks);
    c->meshFrontWheel = &c->coll_frontWheel->transform().getChild(0)->gameObject();
    c->meshRearWheel = &c->coll_rearWheel->transform().getChild(0)->gameObject();
    c->CoM = node(*root, "CoM", {0, t.normalCoM, 0});
    c->rearPendulumn = swingArm(*root, bike, looks);
    fork(*root, *c, bike, looks);
    attachedParts(bike, *c, looks);
    effects(*root, *c, bike, looks);
    c->charactor = RiderBuilder::riding(*root, bike, looks);
    c->charactorWin = RiderBuilder::celebrating(*root, bike, looks);
    c->charactorWin->setActive(false);
    wireController(*c, t);
    BikeLife::add(*c, bike, BikeLife::voiceOf(bike));
    return c;
}

} // namespace content
