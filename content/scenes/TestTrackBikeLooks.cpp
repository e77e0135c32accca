/*
 * Builds the visible bike from a few shared meshes and materials, with no colliders. add() makes
 * one BikeLooks set, hangs the fixed body parts under the bike through part(), then builds two
 * wheels that each carry a TestTrackWheelMesh. Those two components are returned so that the
 * caller can link them to the physics.
 */
#include "content/scenes/TestTrackBikeLooks.h"

#include "content/scenes/TestTrackBike.h"
#include "content/scenes/TestTrackWheelMesh.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

namespace content {

using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace {
// One set serves a whole bike: all box-shaped parts share the cube and differ only in scale, and
// both wheels share the tyre and hub.
struct BikeLooks {
    std::shared_ptr<Mesh> cube = Mesh::create("bike part", MeshBuilder::box());
    // The ring radius of 0.26 plus the tube radius of 0.07 gives an outer radius of 0.33, the same
    // as the wheel collider's, so the drawn tyre meets the road where the physics does.
    std::shared_ptr<Mesh> tyre = Mesh::create("tyre", MeshBuilder::torus(TestTrackBike::kWheelRadius - 0.07f, 0.07f, 28, 10));
    std::shared_ptr<Mesh> hub = Mesh::create("hub", MeshBuilder::cylinder(0.09f, 0.12f, 14));
    std::shared_ptr<Mesh> head = Mesh::create("helmet", MeshBuilder::sphere(0.15f, 16, 10));
    std::shared_ptr<Material> paint = Material::create("bike paint", {0.9f, 0.22f, 0.12f, 1});
    std::shared_ptr<Material> dark = Material::create("bike dark", {0.08f, 0.08f, 0.1f, 1});
    std::shared_ptr<Material> metal = Material::create("bike metal", {0.7f, 0.72f, 0.75f, 1});
    std::shared_ptr<Material> suit = Material::create("rider suit", {0.15f, 0.35f, 0.8f, 1});
};

// A drawn part in the bike's local space (+z forward, +y up), metres and degrees.
GameObject* part(GameObject& parent, const char* name, const std::shared_ptr<Mesh>& mesh,
                 const std::shared_ptr<Material>& look, const Vector3& at, const Vector3& size, float tiltDegrees = 0) {
    GameObject* o = GameObject::create(name, &parent.transform());
    o->transform().setLocalPosition(at);
    // The tilt is about the bike's sideways axis: a positive angle tips a part's top forward and
    // its front end down, a negative one the reverse.
    o->transform().setLocalRotation(Quaternion::euler(tiltDegrees, 0, 0));
    // For the cube the scale is the part's full size in metres. Meshes built at their real size,
    // such as the helmet and hub, must be given a scale of one.
    o->transform().setLocalScale(size);
    o->addComponent<engine::MeshRenderer>(mesh, look);
    return o;
}

void addBodyLooks(GameObject& bike, const BikeLooks& looks) {
    part(bike, "Frame", looks.cube, looks.paint, {0, 0.05f, 0}, {0.22f, 0.22f, 1.1f});
    part(bike, "Tank", looks.cube, looks.paint, {0, 0.25f, 0.2f}, {0.3f, 0.2f, 0.45f});
    part(bike, "Seat", looks.cube, looks.dark, {0, 0.25f, -0.3f}, {0.26f, 0.1f, 0.5f});
    // At -25 degrees the fork's top leans back: its lower end comes out near y = -0.34, z = 0.76,
    // close to the front axle at -0.3 and 0.7, and its upper end near the handlebar.
    part(bike, "Fork", looks.cube, looks.metal, {0, 0.0f, 0.6f}, {0.06f, 0.75f, 0.06f}, -25);
    part(bike, "Swingarm", looks.cube, looks.metal, {0, -0.2f, -0.4f}, {0.06f, 0.06f, 0.65f}, -8);
    part(bike, "Handlebar", looks.cube, looks.dark, {0, 0.4f, 0.5f}, {0.6f, 0.05f, 0.05f});
    part(bike, "Torso", looks.cube, looks.suit, {0, 0.62f, -0.12f}, {0.34f, 0.6f, 0.24f}, 25);
    part(bike, "Arm", looks.cube, looks.suit, {0, 0.6f, 0.22f}, {0.4f, 0.09f, 0.45f}, 30);
    part(bike, "Leg", looks.cube, looks.dark, {0, 0.28f, -0.12f}, {0.36f, 0.14f, 0.5f}, -15);
    part(bike, "Helmet", looks.head, looks.dark, {0, 1.0f, 0.0f}, Vector3::one());
}

// The drawn wheel: a tyre with a hub and one spoke, so its spin shows.
TestTrackWheelMesh* addWheelLooks(GameObject& bike, const BikeLooks& looks, const char* name) {
    // The wheel object gets no position here; placing it is left to the follow component. Its
    // scale stays at one, so the hub and spoke below keep their own sizes.
    GameObject* o = GameObject::create(name, &bike.transform());
    o->addComponent<engine::MeshRenderer>(looks.tyre, looks.dark);
    part(*o, "Hub", looks.hub, looks.metal, Vector3::zero(), Vector3::one());
    // The spoke is 0.46 long and reaches 0.23 from the axle. The tyre's inner edge is at 0.19, so
    // the ends sink into the rubber and leave no gap.
    part(*o, "Spoke", looks.cube, looks.metal, Vector3::zero(), {0.04f, 0.05f, 2 * (TestTrackBike::kWheelRadius - 0.1f)});
    auto* follow = o->addComponent<TestTrackWheelMesh>();
    // Tyre and hub are built around y; the axle is the bike's x.
    follow->meshTurn = Quaternion::euler(0, 0, 90);
    return follow;
}
} // namespace

TestTrackBikeLooks::Wheels TestTrackBikeLooks::add(GameObject& bike) {
    const BikeLooks looks;
    addBodyLooks(bike, looks);
    // Braced initialisers run left to right and fill the fields in declaration order, so front
    // must stay before rear.
    return {addWheelLooks(bike, looks, "FrontWheelMesh"), addWheelLooks(bike, looks, "RearWheelMesh")};
}

} // namespace content
