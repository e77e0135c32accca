#include "content/bikes/RagdollBuilder.h"

#include "content/bikes/BikeLibrary.h"
#include "content/scenes/SceneList.h"
#include "game/bike/RagdollRest.h"
#include "game/bike/RagdollView.h"
#include "platform/anim/RiderRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace content {

using engine::GameObject;
using engine::RiderRig;
using engine::Vector3;

namespace {

constexpr float kLinearDrag = 0.05f;  // per second: a tumbling rider meets little air
constexpr float kAngularDrag = 0.4f;  // per second: limbs stop flailing once down
constexpr float kStraight = 1e-3f;    // |cross| below this: the limb is straight, bend about the rider's side
// Limbs dragged along the ground by the rest of the body: with the world's solver passes a forearm
// drifts a hand's width off its elbow; these keep it to a few centimetres (under 0.2 m for a
// moment on a hard landing at speed), and the masses stay within 3:1 of each other for the same reason.
constexpr int kJointIterations = 20;
constexpr float kJointCorrection = 0.8f; // of the drift, each step

enum class Bend { None, Cone, Hinge };

// One limb: the drawn part that is its body (the collider, the skin), the parts carried along
// with it, its mass, and how it is tied to the limb above.
struct LimbRule {
    std::string_view limb;
    const char* body;                  // the rider's part the limb is shaped on
    std::vector<const char*> carried;  // drawn only (boots also collide)
    float mass;                        // kg; 0: no body of its own, it rides on the limb above
    bool round;                        // a sphere collider rather than a box
    Bend bend;
    float swing;                       // degrees: the cone's half angle, or a hinge's reach each way
    float twist;                       // degrees each way about the limb (cones)
};

// Parents before children, as RiderRig::limbs lists them.
const LimbRule kRules[] = {
    {RiderRig::hips, "Hips", {"Legs"}, 10, false, Bend::None, 0, 0},
    {RiderRig::spine, "Torso", {"Stripe", "Arms"}, 12, false, Bend::Cone, 25, 15},
    {RiderRig::head, "Helmet", {"Visor"}, 5, true, Bend::Cone, 40, 45},
    {RiderRig::upperArmL, "UpperArmL", {"ArmFar"}, 5, false, Bend::Cone, 80, 60},
    {RiderRig::forearmL, "ForearmL", {"ElbowL"}, 4, false, Bend::Hinge, 70, 0},
    {RiderRig::handL, "GloveL", {}, 0, true, Bend::None, 0, 0},
    {RiderRig::upperArmR, "UpperArmR", {"ArmNear"}, 5, false, Bend::Cone, 80, 60},
    {RiderRig::forearmR, "ForearmR", {"ElbowR"}, 4, false, Bend::Hinge, 70, 0},
    {RiderRig::handR, "GloveR", {}, 0, true, Bend::None, 0, 0},
    {RiderRig::thighL, "ThighL", {}, 8, false, Bend::Cone, 60, 25},
    {RiderRig::shinL, "ShinL", {"KneeL", "BootL"}, 6, false, Bend::Hinge, 70, 0},
    {RiderRig::thighR, "ThighR", {}, 8, false, Bend::Cone, 60, 25},
    {RiderRig::shinR, "ShinR", {"KneeR", "BootR"}, 6, false, Bend::Hinge, 70, 0},
};

std::string leafOf(std::string_view path) {
    const size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A drawn part of the rider, copied under `limb` with the same place, size, mesh and (a copy of)
// material; a copy of the material, so tinting the riding rider never shows on a later ragdoll.
engine::MeshRenderer* copyPart(const GameObject& part, GameObject& limb, const std::string& name) {
    const auto* drawn = part.getComponent<engine::MeshRenderer>();
    if (!drawn || !drawn->mesh) return nullptr;
    GameObject* o = GameObject::create(name, &limb.transform());
    o->setLayer(kRagdollLayer);
    o->transform().setLocalPosition(part.transform().localPosition());
    o->transform().setLocalRotation(part.transform().localRotation());
    o->transform().setLocalScale(part.transform().localScale());
    auto look = drawn->sharedMaterial() ? std::make_shared<engine::Material>(*drawn->sharedMaterial()) : nullptr;
    return o->addComponent<engine::MeshRenderer>(drawn->mesh, std::move(look));
}

// The parts are unit shapes scaled to size: a unit collider on the copy takes the same scale.
void addCollider(GameObject& look, bool round) {
    look.setLayer(kRagdollLayer);
    if (round) look.addComponent<engine::SphereCollider>()->setRadius(0.5f);
    else look.addComponent<engine::BoxCollider>()->setSize(Vector3::one());
}

// The way the limb runs from its joint, world space: towards the middle of the part it is shaped on.
Vector3 runOf(const GameObject& pivot, const LimbRule& rule) {
    const GameObject* part = pivot.findChild(rule.body);
    if (!part) return pivot.transform().up();
    const Vector3 run = pivot.transform().transformDirection(part->transform().localPosition());
    return run.sqrMagnitude() > 1e-8f ? run.normalized() : pivot.transform().up();
}

const LimbRule* ruleOf(std::string_view limb) {
    for (const LimbRule& r : kRules) {
        if (r.limb == limb) return &r;
    }
    return nullptr;
}

// Ties the limb to the nearest body above it, at the limb's own origin (the rider's joint).
void addJoint(GameObject& limb, const LimbRule& rule, const GameObject& rider) {
    engine::Rigidbody* above = nullptr;
    for (engine::Transform* t = limb.transform().parent(); t && !above; t = t->parent()) {
        above = t->gameObject().getComponent<engine::Rigidbody>();
    }
    const GameObject* pivot = rider.findChild(std::string(rule.limb));
    if (!above || !pivot) return;
    const Vector3 run = runOf(*pivot, rule);
    if (rule.bend == Bend::Cone) {
        auto* cone = limb.addComponent<engine::CharacterJoint>();
        cone->setConnectedBody(above);
        cone->setAxis(pivot->transform().inverseTransformDirection(run));
        cone->setSwingLimits(rule.swing, rule.swing);
        cone->setTwistLimits(-rule.twist, rule.twist);
        cone->setSolverIterations(kJointIterations);
        cone->setErrorCorrection(kJointCorrection);
        return;
    }
    // An elbow or a knee turns about the line square to both bones.
    const std::string path(rule.limb);
    const std::string parentPath = path.substr(0, path.rfind('/'));
    const GameObject* parentPivot = rider.findChild(parentPath);
    const LimbRule* parentRule = ruleOf(parentPath);
    Vector3 axis = rider.transform().right();
    if (parentPivot && parentRule) {
        const Vector3 across = Vector3::cross(runOf(*parentPivot, *parentRule), run);
        if (across.magnitude() > kStraight) axis = across.normalized();
    }
    auto* hinge = limb.addComponent<engine::HingeJoint>();
    hinge->setConnectedBody(above);
    hinge->setAxis(pivot->transform().inverseTransformDirection(axis));
    hinge->setUseLimits(true);
    hinge->setLimits({-rule.swing, rule.swing});
    hinge->setSolverIterations(kJointIterations);
    hinge->setErrorCorrection(kJointCorrection);
}

std::unique_ptr<GameObject> build(const GameObject& rider, const BikeData& bike) {
    auto ragdoll = GameObject::createDetached("Ragdoll");
    ragdoll->setLayer(kRagdollLayer);
    auto* view = ragdoll->addComponent<RagdollView>();
    ragdoll->addComponent<RagdollRest>();
    for (int i = 0; i < BikeData::kModels; ++i) {
        const BikeData* data = BikeLibrary::shipped(i);
        view->check.push_back(engine::Material::create("ragdoll suit " + std::to_string(i), data ? data->rider.suit : bike.rider.suit));
    }
    std::shared_ptr<engine::Material> suit;
    std::vector<engine::MeshRenderer*> looks;
    for (const LimbRule& rule : kRules) {
        const std::string path(rule.limb);
        const size_t slash = path.rfind('/');
        GameObject* parent = slash == std::string::npos ? ragdoll.get() : ragdoll->findChild(path.substr(0, slash));
        const GameObject* pivot = rider.findChild(path);
        if (!parent || !pivot) continue;
        GameObject* limb = GameObject::create(leafOf(path), &parent->transform());
        limb->setLayer(kRagdollLayer);
        limb->transform().setLocalPosition(pivot->transform().localPosition());
        limb->transform().setLocalRotation(pivot->transform().localRotation());
        if (const GameObject* part = pivot->findChild(rule.body)) {
            if (engine::MeshRenderer* look = copyPart(*part, *limb, "Look")) {
                addCollider(*look->gameObject(), rule.round);
                looks.push_back(look);
                if (rule.limb == RiderRig::spine) {
                    view->mainSkin = look;
                    suit = part->getComponent<engine::MeshRenderer>()->sharedMaterial();
                }
            }
        }
        for (const char* name : rule.carried) {
            const GameObject* part = pivot->findChild(name);
            engine::MeshRenderer* look = part ? copyPart(*part, *limb, name) : nullptr;
            if (!look) continue;
            looks.push_back(look);
            if (std::string_view(name).starts_with("Boot")) addCollider(*look->gameObject(), false);
        }
        if (rule.mass > 0) {
            auto* body = limb->addComponent<engine::Rigidbody>();
            body->setMass(rule.mass);
            body->setDrag(kLinearDrag);
            body->setAngularDrag(kAngularDrag);
            // Not interpolated: each limb shows the pose of the last step.
            if (rule.bend != Bend::None) addJoint(*limb, rule, rider);
        }
    }
    // The parts in the rider's suit take the skin of the bike being ridden when the ragdoll appears.
    for (engine::MeshRenderer* look : looks) {
        if (!suit || look == view->mainSkin.get() || !look->sharedMaterial()) continue;
        if (look->sharedMaterial()->name == suit->name) view->skinParts.push_back(look);
    }
    return ragdoll;
}

} // namespace

GameObject* RagdollBuilder::templateFor(const GameObject& rider, const BikeData& bike) {
    const std::string path = "Rider/Ragdoll/" + bike.name;
    const bool shipped = BikeLibrary::meshShelf(bike) != nullptr;
    if (shipped && engine::Resources::exists(path)) return engine::Resources::load(path);
    auto ragdoll = build(rider, bike);
    GameObject* raw = ragdoll.get();
    engine::Resources::add(path, std::move(ragdoll));
    return raw;
}

} // namespace content
