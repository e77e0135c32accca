/*
 * Builds a detached object tree from checked level data: ground, props, backdrop, start point,
 * checkpoints and finish under one root that the caller owns. The data is not checked again: there
 * must be a track piece, each piece needs two points or more, and prop kinds must be registered,
 * as LevelFile sees to. Pieces that touch end to end are told each other's direction before they
 * are meshed, and a gate takes its width from the track at its x. Track and props share one
 * TrackLooks, the gates one GateLooks.
 */
#include "content/levels/LevelBuilder.h"

#include "content/levels/SceneryBuilder.h"
#include "content/levels/TrackLooks.h"
#include "content/levels/TrackMesh.h"
#include "content/props/PropKinds.h"
#include "game/play/Checkpoint.h"
#include "game/play/FinishGate.h"
#include "game/play/FirstPosInlevel.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ProceduralTexture.h"

#include <cmath>
#include <string>

namespace content {

namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

constexpr float kJoinTolerance = 0.001f; // metres: ends closer than this are one surface
constexpr float kPostWidth = 0.3f;       // metres
constexpr float kBannerHeight = 0.9f;    // metres
constexpr float kMarkerHeight = 4.5f;    // metres above the track of a gate's banner
const engine::Color kMarkerIdle{0.95f, 0.75f, 0.1f, 1}; // before the rider passes; the checkpoint turns it green

GameObject* child(GameObject& parent, const std::string& name) { return GameObject::create(name, &parent.transform()); }

// Each axis is compared alone, so ends 0.0009 apart in both x and y still count as joined.
bool meets(const Vector2& a, const Vector2& b) {
    return std::fabs(a.x - b.x) < kJoinTolerance && std::fabs(a.y - b.y) < kJoinTolerance;
}

// Where another piece carries on from an end, the direction of its segment there.
TrackEnds endsOf(const std::vector<TrackProfile>& track, size_t index) {
    // For pieces (0,0)-(10,0) and (10,0)-(20,5), the first gets after = (10,5) and the second
    // before = (10,0): plain differences, not unit length. An end that meets nothing keeps the
    // default of TrackEnds. If several pieces meet one end, the last in the list counts.
    TrackEnds ends;
    const std::vector<Vector2>& p = track[index].points;
    for (size_t j = 0; j < track.size(); ++j) {
        if (j == index) continue;
        const std::vector<Vector2>& q = track[j].points;
        if (meets(q.back(), p.front())) ends.before = Vector2{q.back().x - q[q.size() - 2].x, q.back().y - q[q.size() - 2].y};
        if (meets(q.front(), p.back())) ends.after = Vector2{q[1].x - q[0].x, q[1].y - q[0].y};
    }
    return ends;
}

void addTrack(GameObject& root, const LevelData& level, TrackLooks& looks) {
    GameObject* track = child(root, LevelBuilder::kTrack);
    for (size_t i = 0; i < level.track.size(); ++i) {
        const TrackProfile& piece = level.track[i];
        GameObject* o = child(*track, "Piece" + std::to_string(i));
        TrackShape shape = TrackMesh::build(piece, endsOf(level.track, i), TrackLooks::kTileMetres);
        // Surface and body are drawn apart because their materials differ, but collide as one
        // mesh. The copy has to be taken here, before both parts are moved into their render
        // meshes below.
        engine::MeshData whole = shape.surface;
        whole.append(shape.body);
        auto solid = std::make_shared<engine::CollisionMesh>();
        solid->vertices = whole.positions;
        solid->indices = whole.indices;
        o->addComponent<engine::MeshRenderer>(engine::Mesh::create(o->name(), std::move(shape.surface)),
                                              looks.material(piece.look));
        o->addComponent<engine::MeshCollider>()->setMesh(std::move(solid)); // static triangles: the exact ground
        // Drawn only: the collider on the parent object already holds these triangles.
        GameObject* body = child(*o, "Body");
        body->addComponent<engine::MeshRenderer>(engine::Mesh::create(o->name() + " body", std::move(shape.body)),
                                                 looks.material(TrackLooks::kEarth));
    }
}

void addProps(GameObject& root, const LevelData& level, TrackLooks& looks) {
    GameObject* props = child(root, LevelBuilder::kProps);
    for (size_t i = 0; i < level.props.size(); ++i) {
        const PropPlacement& prop = level.props[i];
        GameObject* o = child(*props, prop.kind + std::to_string(i));
        o->transform().setLocalPosition(prop.position);
        o->transform().setLocalEulerAngles(prop.rotation);
        // find() is used without a test for null, so a kind outside the registry must not get this
        // far. LevelFile accepts only names from PropKinds::names().
        PropKinds::find(prop.kind)->build(*o, prop.settings, looks);
    }
}

// One set serves a whole level, so a change to the post material shows on every gate. Checkpoint
// banners are not in it, as each has a material of its own.
struct GateLooks {
    std::shared_ptr<engine::Mesh> cube = engine::Mesh::create("gate part", engine::MeshBuilder::box());
    std::shared_ptr<engine::Material> post = engine::Material::create("gate post", {0.94f, 0.94f, 0.92f, 1});
    std::shared_ptr<engine::Material> flag = engine::Material::create("finish banner", engine::Color::white());
    GateLooks() {
        flag->texture = engine::Texture::create(
            "finish checker", engine::ProceduralTexture::checker(64, 8, engine::Color::white(), engine::Color::black()));
        flag->unlit = true;
    }
};

GameObject* part(GameObject& parent, const char* name, const GateLooks& looks, std::shared_ptr<engine::Material> look,
                 const Vector3& at, const Vector3& size) {
    GameObject* o = child(parent, name);
    o->transform().setLocalPosition(at);
    o->transform().setLocalScale(size);
    o->addComponent<engine::MeshRenderer>(looks.cube, std::move(look));
    return o;
}

// Two posts either side of the track and a banner across, plus the trigger the rider passes.
GameObject* addGate(GameObject& root, const std::string& name, const Vector3& at, float width, const GateLooks& looks,
                    std::shared_ptr<engine::Material> banner) {
    GameObject* gate = child(root, name);
    gate->transform().setLocalPosition(at);
    // The posts stand just outside the track. For a width of 8, side is 4 + 0.3 = 4.3, so a post
    // reaches from 4.15 to 4.45, and the banner, 2 * 4.3 + 0.3 = 8.9 long, ends flush with their
    // outer faces.
    const float side = width * 0.5f + kPostWidth;
    part(*gate, "PostNear", looks, looks.post, {0, kMarkerHeight * 0.5f, -side}, {kPostWidth, kMarkerHeight, kPostWidth});
    part(*gate, "PostFar", looks, looks.post, {0, kMarkerHeight * 0.5f, side}, {kPostWidth, kMarkerHeight, kPostWidth});
    part(*gate, "Marker", looks, std::move(banner), {0, kMarkerHeight, 0}, {kPostWidth, kBannerHeight, 2 * side + kPostWidth});
    // The trigger is as wide as the track and rises far above the banner. Its centre is lifted by
    // half its height so that it stands on the gate's position instead of reaching 7 m below it.
    auto* trigger = gate->addComponent<engine::BoxCollider>();
    trigger->setSize({LevelBuilder::kGateDepth, LevelBuilder::kGateHeight, width});
    trigger->setCenter({0, LevelBuilder::kGateHeight * 0.5f, 0});
    trigger->setIsTrigger(true);
    return gate;
}

// Looks at x alone, ends included. Where two pieces join, the one listed first gives the width;
// over a gap it is the first piece of the level.
float widthAt(const LevelData& level, float x) {
    for (const TrackProfile& piece : level.track) {
        if (x >= piece.points.front().x && x <= piece.points.back().x) return piece.width;
    }
    return level.track.front().width;
}
} // namespace

std::unique_ptr<GameObject> LevelBuilder::build(const LevelData& level) {
    auto root = GameObject::createDetached(level.name.empty() ? "Level" : level.name);
    TrackLooks looks;
    addTrack(*root, level, looks);
    addProps(*root, level, looks);
    SceneryBuilder::build(*root, level);

    GameObject* start = child(*root, kStart);
    start->transform().setLocalPosition(level.start);
    start->transform().setLocalEulerAngles({0, level.headingPlusX ? 90.0f : -90.0f, 0}); // local +z along the heading
    start->addComponent<FirstPosInlevel>()->pos = start;

    const GateLooks gates;
    for (size_t i = 0; i < level.checkpoints.size(); ++i) {
        // Numbers in names start at 1, so entry 0 becomes "Checkpoint1". Each gate gets a new
        // marker material: with a shared one, recolouring the checkpoint just passed would
        // recolour them all.
        const Vector3& at = level.checkpoints[i];
        GameObject* gate = addGate(*root, kCheckpointPrefix + std::to_string(i + 1), at, widthAt(level, at.x), gates,
                                   engine::Material::create("checkpoint marker", kMarkerIdle));
        gate->setTag("Checkpoint");
        gate->addComponent<engine::AudioSource>();
        auto* checkpoint = gate->addComponent<Checkpoint>();
        // "Marker" must stay the name addGate() gives the banner, as the renderer is found through
        // it.
        checkpoint->objectToChangeColor = gate->findChild("Marker")->getComponent<engine::MeshRenderer>();
    }
    GameObject* finish = addGate(*root, kFinish, level.finish, widthAt(level, level.finish.x), gates, gates.flag);
    finish->setTag("Complete");
    finish->addComponent<FinishGate>();
    return root;
}

} // namespace content
