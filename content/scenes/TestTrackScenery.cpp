/*
 * Creates the drawn world of the track: light and sky settings first, then road slabs, ramps,
 * field, end wall, gate and backdrop. The box-shaped pieces go through block(), which stretches
 * one shared cube, while ramps get a mesh of their own extruded from their outline. Pieces the
 * bike can hit are collected in a list that build() returns for colliders; the field, gate and
 * backdrop are drawn but left out of it. A Looks object made at the start of build() supplies the
 * shared mesh and materials.
 */
#include "content/scenes/TestTrackScenery.h"

#include "content/scenes/TestTrackLayout.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/math/RandomStream.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"
#include "platform/render/RenderSettings.h"

#include <memory>
#include <string>

namespace content {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Quaternion;
using engine::Vector3;

namespace {
constexpr float kRampDepth = TestTrackLayout::kWidth; // metres across the road
constexpr int kBackdropBlocks = 60;
constexpr float kBackdropNear = 30;   // metres behind the road (+z, away from the camera)
constexpr float kBackdropFar = 110;   // metres
constexpr float kGateHeight = 5;      // metres
// A fixed seed, so the blocks stand in the same places each time the scene is built.
constexpr uint32_t kBackdropSeed = 17;

// The member initialisers run before the constructor body, so the materials already exist when the
// textures are attached. Both road materials share one noise image and differ only in tint.
struct Looks {
    std::shared_ptr<Mesh> cube = Mesh::create("block", MeshBuilder::box());
    std::shared_ptr<Material> road = Material::create("road", {0.42f, 0.43f, 0.46f, 1});
    std::shared_ptr<Material> roadAlt = Material::create("road alt", {0.34f, 0.35f, 0.38f, 1});
    std::shared_ptr<Material> ramp = Material::create("ramp", {0.88f, 0.42f, 0.12f, 1});
    std::shared_ptr<Material> field = Material::create("field", {0.36f, 0.5f, 0.3f, 1});
    std::shared_ptr<Material> backdrop = Material::create("backdrop", {0.62f, 0.66f, 0.74f, 1});
    std::shared_ptr<Material> gate = Material::create("gate", {0.95f, 0.95f, 0.95f, 1});
    std::shared_ptr<Material> post = Material::create("gate post", {0.92f, 0.92f, 0.9f, 1});
    Looks() {
        road->texture = engine::Texture::create("asphalt", engine::ProceduralTexture::noise(128, {0.5f, 0.5f, 0.52f, 1}, 0.25f, 7));
        road->textureScale = {6, 2};
        roadAlt->texture = road->texture;
        roadAlt->textureScale = road->textureScale;
        gate->texture = engine::Texture::create("checker flag", engine::ProceduralTexture::checker(64, 8, Color::white(), Color::black()));
        // The checker keeps its full black and white whatever the sun's angle.
        gate->unlit = true;
    }
};

GameObject* block(const char* name, const Looks& looks, const std::shared_ptr<Material>& look, const Vector3& centre,
                  const Vector3& size) {
    GameObject* o = GameObject::create(name);
    o->transform().setPosition(centre);
    // The cube has sides of one unit, so the scale is the size in metres.
    o->transform().setLocalScale(size);
    o->addComponent<engine::MeshRenderer>(looks.cube, look);
    return o;
}

// The outline is already in world metres, so the object is not moved and its local points are
// world points. An outline that gives no mesh is logged and skipped whole, leaving neither a drawn
// ramp nor a collider.
void addRamp(const TestTrackRamp& ramp, int index, const Looks& looks, std::vector<TestTrackSolid>& solids) {
    std::string error;
    engine::MeshData data = MeshBuilder::extrude(ramp.outline, kRampDepth, &error);
    const std::string name = "Ramp" + std::to_string(index);
    if (data.positions.empty()) {
        engine::Log::error("test track: ", name, " has an unusable outline (", error, "); left out");
        return;
    }
    // The points and indices are copied here for the collider before the next line moves the mesh
    // data away; swapping the two would leave the hull empty.
    TestTrackSolid solid{GameObject::create(name), data.positions, data.indices};
    solid.object->addComponent<engine::MeshRenderer>(Mesh::create(name, std::move(data)), looks.ramp);
    solids.push_back(std::move(solid));
}

void addBackdrop(const Looks& looks) {
    engine::RandomStream random(kBackdropSeed);
    for (int i = 0; i < kBackdropBlocks; ++i) {
        // Blocks are spread evenly, 400 / 60 or about 6.7 m apart, then shifted by up to 3 m: the
        // first lies near x = -40, the last near 353.
        const float x = -40.0f + 400.0f * float(i) / kBackdropBlocks + random.range(-3.0f, 3.0f);
        const float z = random.range(kBackdropNear, kBackdropFar);
        // Braces evaluate their items left to right, so the seeded numbers reach width, height and
        // depth in a fixed order. Adding or moving a draw changes every block after it.
        const Vector3 size{random.range(6.0f, 16.0f), random.range(3.0f, 14.0f), random.range(6.0f, 16.0f)};
        // The base sits at y = -2, under the field's top at -0.1, so no gap shows below a block.
        // The lowest, 3 m high, still rises to y = 1.
        block("Backdrop", looks, looks.backdrop, {x, size.y * 0.5f - 2.0f, z}, size);
    }
}

void addGate(const Looks& looks) {
    const float x = TestTrackLayout::kFinishX;
    // 2.5 + 0.3 = 2.8 m from the centre line. A post 0.3 m wide then starts at 2.65, clear of the
    // road's edge at 2.5, and the banner's 5.9 m reaches the outer faces of both posts.
    const float side = TestTrackLayout::kWidth * 0.5f + 0.3f;
    block("GatePost", looks, looks.post, {x, kGateHeight * 0.5f, -side}, {0.3f, kGateHeight, 0.3f});
    block("GatePost", looks, looks.post, {x, kGateHeight * 0.5f, side}, {0.3f, kGateHeight, 0.3f});
    block("GateBanner", looks, looks.gate, {x, kGateHeight, 0}, {0.3f, 0.9f, 2 * side + 0.3f});
}
} // namespace

void TestTrackScenery::setLooks() {
    // Must come first: a reset after the calls below would undo the sky, fog and ambient light
    // they set.
    engine::RenderSettings::reset();
    engine::SkySettings sky = engine::RenderSettings::daySky();
    sky.kind = engine::SkyKind::Sunny;
    engine::RenderSettings::setSky(sky);
    engine::RenderSettings::setFog({engine::FogMode::Linear, {0.75f, 0.84f, 0.94f, 1}, 60, 320});
    engine::RenderSettings::setAmbientLight({0.42f, 0.45f, 0.52f, 1});
    // With the direction used below, a point 1 m up casts its shadow 0.35 m ahead and 0.45 m away
    // from the camera.
    GameObject* sun = GameObject::create("Sun");
    // From behind the camera's side and high up, so the bike's shadow falls on the road.
    sun->transform().setRotation(Quaternion::lookRotation(Vector3(0.35f, -1.0f, 0.45f)));
    auto* light = sun->addComponent<engine::Light>();
    light->intensity = 1.1f;
    light->shadowStrength = 0.6f;
}

std::vector<TestTrackSolid> TestTrackScenery::build() {
    const Looks looks;
    std::vector<TestTrackSolid> solids;
    int n = 0;
    for (const TestTrackSlab& slab : TestTrackLayout::slabs()) {
        // The two empty lists mark the slab as a plain box for its collider. Alternating the two
        // greys makes the slabs' edges, and so the speed, visible.
        solids.push_back({block("Road", looks, (n++ % 2) ? looks.roadAlt : looks.road, slab.centre, slab.size), {}, {}});
    }
    n = 0;
    for (const TestTrackRamp& ramp : TestTrackLayout::ramps()) addRamp(ramp, n++, looks, solids);
    // The field around the road, a touch lower so the road's edge shows.
    block("Field", looks, looks.field, {170, -2.1f, 20}, {760, 4, 140});
    // The extra 0.5 is half the wall's thickness, which puts its near face exactly at kEndWallX.
    solids.push_back({block("EndWall", looks, looks.backdrop, {TestTrackLayout::kEndWallX + 0.5f, 2, 0},
                            {1, 4, TestTrackLayout::kWidth}), {}, {}});
    addGate(looks);
    addBackdrop(looks);
    return solids;
}

} // namespace content
