#include "content/bikes/BikeBuilder.h"

#include "content/scenes/SceneList.h"
#include "game/bike/BikeController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <map>
#include <memory>

namespace content {

using engine::GameObject;
using engine::Vector3;

namespace {
constexpr float kTyreWidth = 0.07f;   // metres, radius of the tyre's tube
constexpr float kRiderWidth = 0.34f;  // metres
const Vector3 kRiderCollider{0.3f, 0.6f, 0.35f}; // metres: landing on the head is a crash, not a pass through the road
const Vector3 kRiderSeat{0, 0.75f, -0.1f};       // metres, centre of the rider's collider

class Looks {
public:
    explicit Looks(const BikeData& bike) : bike_(bike) {}
    std::shared_ptr<engine::Mesh> mesh(const std::string& name) {
        auto& m = meshes_[name];
        if (!m) {
            engine::MeshData data = name == "cylinder" ? engine::MeshBuilder::cylinder(0.5f, 1, 14)
                                  : name == "sphere"   ? engine::MeshBuilder::sphere(0.5f, 16, 10)
                                  : name == "capsule"  ? engine::MeshBuilder::capsule(0.5f, 2, 12, 4)
                                                       : engine::MeshBuilder::box();
            m = engine::Mesh::create(bike_.name + " " + name, std::move(data));
        }
        return m;
    }
    std::shared_ptr<engine::Material> colour(const std::string& name, const engine::Color& c) {
        auto& m = materials_[name];
        if (!m) m = engine::Material::create(bike_.name + " " + name, c);
        return m;
    }
    std::shared_ptr<engine::Material> named(const std::string& key) {
        auto it = bike_.looks.colours.find(key);
        return colour(key, it == bike_.looks.colours.end() ? engine::Color::white() : it->second);
    }
    const BikeData& bike() const { return bike_; }

private:
    const BikeData& bike_;
    std::map<std::string, std::shared_ptr<engine::Mesh>> meshes_;
    std::map<std::string, std::shared_ptr<engine::Material>> materials_;
};

GameObject* node(GameObject& parent, const std::string& name, const Vector3& local) {
    GameObject* o = GameObject::create(name, &parent.transform());
    o->setLayer(kMotorcycleLayer);
    o->transform().setLocalPosition(local);
    return o;
}

GameObject* part(GameObject& parent, const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                 std::shared_ptr<engine::Material> look, const Vector3& at, const Vector3& size,
                 const Vector3& rotation = Vector3::zero()) {
    GameObject* o = node(parent, name, at);
    o->transform().setLocalEulerAngles(rotation);
    o->transform().setLocalScale(size);
    o->addComponent<engine::MeshRenderer>(std::move(mesh), std::move(look));
    return o;
}

// The collider with its drawn wheel as first child: a tyre and a hub turned so the axle is the bike's x.
engine::WheelCollider* wheel(GameObject& root, const char* name, const char* drawn, float z, Looks& looks) {
    const BikeTuning& t = looks.bike().tuning;
    GameObject* o = node(root, name, {0, t.axleY, z});
    auto* w = o->addComponent<engine::WheelCollider>();
    t.setUpWheel(*w);
    GameObject* visible = node(*o, drawn, {0, -t.suspensionDistance, 0});
    GameObject* turned = node(*visible, "Tyre", Vector3::zero());
    turned->transform().setLocalEulerAngles({0, 0, 90});
    static_cast<void>(turned->addComponent<engine::MeshRenderer>(
        engine::Mesh::create(looks.bike().name + " tyre",
                             engine::MeshBuilder::torus(t.wheelRadius - kTyreWidth, kTyreWidth, 28, 10)),
        looks.named("tyre")));
    part(*turned, "Hub", looks.mesh("cylinder"), looks.named("metal"), Vector3::zero(), {0.18f, 0.12f, 0.18f});
    part(*turned, "Spoke", looks.mesh("box"), looks.named("metal"), Vector3::zero(),
         {2 * (t.wheelRadius - kTyreWidth), 0.04f, 0.04f});
    return w;
}

// The rider: torso, arms, legs and helmet; the celebrating one has the arms up.
GameObject* rider(GameObject& root, const char* name, bool armsUp, Looks& looks) {
    const RiderSkin& skin = looks.bike().rider;
    GameObject* o = node(root, name, Vector3::zero());
    auto suit = looks.colour("suit", skin.suit);
    part(*o, "Torso", looks.mesh("box"), suit, {0, 0.62f, -0.12f}, {kRiderWidth, 0.6f, 0.24f}, {25, 0, 0});
    part(*o, "Legs", looks.mesh("box"), looks.named("trim"), {0, 0.28f, -0.12f}, {kRiderWidth + 0.02f, 0.14f, 0.5f}, {-15, 0, 0});
    if (armsUp) {
        part(*o, "ArmNear", looks.mesh("box"), suit, {-0.2f, 1.05f, -0.1f}, {0.09f, 0.5f, 0.09f}, {0, 0, -20});
        part(*o, "ArmFar", looks.mesh("box"), suit, {0.2f, 1.05f, -0.1f}, {0.09f, 0.5f, 0.09f}, {0, 0, 20});
    } else {
        part(*o, "Arms", looks.mesh("box"), suit, {0, 0.6f, 0.22f}, {kRiderWidth + 0.06f, 0.09f, 0.45f}, {30, 0, 0});
    }
    part(*o, "Helmet", looks.mesh("sphere"), looks.colour("helmet", skin.helmet), {0, 1.0f, 0}, {0.3f, 0.3f, 0.3f});
    part(*o, "Visor", looks.mesh("box"), looks.colour("visor", skin.visor), {0, 1.0f, 0.13f}, {0.2f, 0.08f, 0.06f});
    return o;
}

engine::Rigidbody* body(GameObject& root, const BikeTuning& t) {
    auto* chassis = root.addComponent<engine::BoxCollider>();
    chassis->setSize(t.chassisSize);
    chassis->setCenter(t.chassisCenter);
    GameObject* collider = node(root, "RiderCollider", kRiderSeat);
    collider->setTag("Player"); // checkpoints and the finish look for the rider by this tag
    collider->addComponent<engine::BoxCollider>()->setSize(kRiderCollider);
    auto* b = root.addComponent<engine::Rigidbody>();
    b->setMass(t.mass);
    b->setInertiaTensor(t.inertia);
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
} // namespace

float BikeBuilder::rideHeight(const BikeTuning& t) {
    return -t.axleY + t.suspensionDistance * (1 - t.spring.targetPosition) + t.wheelRadius;
}

BikeController* BikeBuilder::build(const BikeData& bike, GameObject* parent) {
    const BikeTuning& t = bike.tuning;
    Looks looks(bike);
    GameObject* root = parent ? node(*parent, bike.name, Vector3::zero()) : GameObject::create(bike.name);
    root->setLayer(kMotorcycleLayer);
    for (const BikePart& p : bike.looks.parts) part(*root, p.name, looks.mesh(p.mesh), looks.named(p.colour), p.position, p.size, p.rotation);
    body(*root, t);
    auto* c = root->addComponent<BikeController>();
    c->coll_frontWheel = wheel(*root, "coll_front_wheel", "front_wheel", t.frontZ, looks);
    c->coll_rearWheel = wheel(*root, "coll_rear_wheel", "rear_wheel", t.rearZ, looks);
    c->meshFrontWheel = &c->coll_frontWheel->transform().getChild(0)->gameObject();
    c->meshRearWheel = &c->coll_rearWheel->transform().getChild(0)->gameObject();
    c->CoM = node(*root, "CoM", {0, t.normalCoM, 0});

    GameObject* swing = node(*root, "rearPendulumn", {0, t.axleY + 0.1f, 0});
    part(*swing, "Arm", looks.mesh("box"), looks.named("metal"), {0, 0, t.rearZ * 0.5f}, {0.06f, 0.06f, -t.rearZ});
    c->rearPendulumn = swing;
    GameObject* steering = node(*root, "steeringWheel", {0, 0.3f, t.frontZ * 0.75f});
    part(*steering, "Handlebar", looks.mesh("box"), looks.named("trim"), {0, 0.12f, -0.05f}, {0.62f, 0.05f, 0.05f});
    part(*steering, "UpperFork", looks.mesh("box"), looks.named("metal"), {0, -0.15f, 0.05f}, {0.08f, 0.4f, 0.08f}, {-20, 0, 0});
    c->steeringWheel = steering;
    GameObject* fork = node(*root, "suspensionFront_down", {0, t.axleY, t.frontZ});
    part(*fork, "LowerFork", looks.mesh("box"), looks.named("paint"), {0, 0.2f, -0.03f}, {0.07f, 0.4f, 0.07f}, {-20, 0, 0});
    c->suspensionFront_down = fork;

    GameObject* exhaust = part(*root, "exhaust", looks.mesh("sphere"), looks.colour("smoke", {0.55f, 0.55f, 0.58f, 1}),
                               {0.16f, 0.0f, -0.72f}, {0.12f, 0.12f, 0.12f});
    GameObject* thruster = part(*root, "thruster", looks.mesh("capsule"), looks.colour("flame", {1, 0.55f, 0.1f, 1}),
                                {0, 0.05f, -0.85f}, {0.12f, 0.12f, 0.2f}, {90, 0, 0});
    thruster->getComponent<engine::MeshRenderer>()->sharedMaterial()->emission = {1, 0.45f, 0.05f, 1};
    exhaust->setActive(false);
    thruster->setActive(false);
    c->exhaust = exhaust;
    c->thruster = thruster;
    c->charactor = rider(*root, "charactor", false, looks);
    c->charactorWin = rider(*root, "charactorWin", true, looks);
    c->charactorWin->setActive(false);
    wireController(*c, t);
    return c;
}

} // namespace content
