/*
 * Maps each prop kind's name to the functions that check its settings, build it and describe what
 * it takes. An entry's kind is found by name, check judges its settings, and build then reads the
 * same JSON again, since nothing parsed is kept between the two. Box and ramp have functions
 * written out here; the other kinds get theirs from templates driven by their settings table. The
 * box and ramp builders read required keys without testing them, so check has to pass first.
 */
#include "content/props/PropKinds.h"

#include "content/data/DataReader.h"
#include "content/levels/TrackLooks.h"
#include "content/props/AnimatedObstacle.h"
#include "content/props/BreakablePieces.h"
#include "content/props/ExplosiveCrate.h"
#include "content/props/Helicopter.h"
#include "content/props/JumpingBall.h"
#include "content/props/JumpingCreature.h"
#include "content/props/LaunchPad.h"
#include "content/props/PropSettings.h"
#include "content/props/PunchPad.h"
#include "content/props/SpinningObstacle.h"
#include "content/props/TimedMarker.h"
#include "content/props/TriggerProps.h"
#include "content/props/TubeProp.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <memory>

namespace content {

namespace {
using json = nlohmann::json;
using engine::Vector2;
using engine::Vector3;

constexpr float kMinSize = 0.1f, kMaxSize = 500; // metres of any side
constexpr float kDefaultWidth = 8;               // metres across, as the track

// The default suits a box only; buildRamp has its own. A look that is not a string would throw
// here, so checkLook has to come first.
std::string lookOf(const json& settings) {
    return settings.is_object() && settings.contains("look") ? settings["look"].get<std::string>() : "concrete";
}

bool checkLook(DataReader& r, const json& settings, const std::string& path) {
    const size_t before = r.faultCount();
    // The value read is dropped, as only the fault count matters here; the default look is chosen
    // at build time.
    r.choice(settings, "look", path, TrackLooks::names(), "");
    return r.faultCount() == before;
}

// "box": a block, centred on its position. settings: size [x, y, z] metres, look.
bool checkBox(DataReader& r, const json& settings, const std::string& path) {
    r.unknownKeys(settings, path, {"size", "look"});
    // Counted after unknownKeys, so whatever that call reports leaves the result alone. In
    // readPropSettings, by contrast, an unknown key makes the check fail.
    const size_t before = r.faultCount();
    if (auto size = r.vector3(settings, "size", path, kMaxSize, true)) {
        // The upper limit goes to the reader above; the lower one is tested here, side by side:
        // [0.05, 1, 1] is refused for its x.
        if (size->x < kMinSize || size->y < kMinSize || size->z < kMinSize) {
            r.fault(DataReader::at(path, "size"), "three sizes from 0.1 to 500 m", &settings["size"]);
        }
    }
    return checkLook(r, settings, path) && r.faultCount() == before;
}

void buildBox(engine::GameObject& object, const json& settings, TrackLooks& looks) {
    const json& s = settings["size"];
    const Vector3 size{s[0].get<float>(), s[1].get<float>(), s[2].get<float>()};
    auto mesh = engine::Mesh::create(object.name(), engine::MeshBuilder::box(size));
    object.addComponent<engine::MeshRenderer>(mesh, looks.material(lookOf(settings)));
    object.addComponent<engine::BoxCollider>()->setSize(size);
}

// "ramp": a wedge from its position (the foot) rising along local +x.
// settings: length, height, width metres, look.
bool checkRamp(DataReader& r, const json& settings, const std::string& path) {
    r.unknownKeys(settings, path, {"length", "height", "width", "look"});
    const size_t before = r.faultCount();
    for (const char* key : {"length", "height"}) {
        // A missing key is a fault even though the next call has a fallback of 1. The numbers read
        // are dropped, as buildRamp takes them from the JSON itself.
        if (!settings.contains(key)) r.fault(DataReader::at(path, key), "a number from 0.1 to 500 (missing)");
        r.number(settings, key, path, kMinSize, kMaxSize, 1);
    }
    r.number(settings, "width", path, kMinSize, kMaxSize, kDefaultWidth);
    return checkLook(r, settings, path) && r.faultCount() == before;
}

void buildRamp(engine::GameObject& object, const json& settings, TrackLooks& looks) {
    const float length = settings["length"].get<float>();
    const float height = settings["height"].get<float>();
    const float width = settings.value("width", kDefaultWidth);
    // A right triangle with its upright side at the far end: length 4 and height 2 climb from (0,
    // 0) to (4, 2).
    engine::MeshData data = engine::MeshBuilder::extrude({{0, 0}, {length, 0}, {length, height}}, width);
    auto solid = std::make_shared<engine::CollisionMesh>();
    // Copied before data is moved into the drawn mesh below; after the move its vectors can no
    // longer be relied on.
    solid->vertices = data.positions;
    solid->indices = data.indices;
    object.addComponent<engine::MeshRenderer>(engine::Mesh::create(object.name(), std::move(data)),
                                              looks.material(settings.value("look", std::string("ramp"))));
    auto* collider = object.addComponent<engine::MeshCollider>();
    collider->setMesh(std::move(solid));
    collider->setConvex(true); // a wedge is its own hull
}

std::vector<nlohmann::json> lookNames() {
    std::vector<nlohmann::json> out;
    for (const std::string& look : TrackLooks::names()) out.emplace_back(look);
    return out;
}

// The texts spell out the limits that the constants also hold, so a changed limit has to be
// changed in both.
std::vector<PropSettingInfo> boxSettings() {
    const json smallest{kMinSize, kMinSize, kMinSize}, largest{kMaxSize, kMaxSize, kMaxSize};
    return {{"size", "[x, y, z], each from 0.1 to 500 (required)", nullptr, {smallest, largest}},
            {"look", "one of the track looks", "concrete", lookNames()}};
}
std::vector<PropSettingInfo> rampSettings() {
    return {{"length", "a number from 0.1 to 500 (required)", nullptr, {kMinSize, kMaxSize}},
            {"height", "a number from 0.1 to 500 (required)", nullptr, {kMinSize, kMaxSize}},
            {"width", "a number from 0.1 to 500", kDefaultWidth, {kMinSize, kMaxSize}},
            {"look", "one of the track looks", "ramp", lookNames()}};
}

// A builder kind: its settings table checks and reads the entry, its build makes the object.
template <class Kind>
bool checkKind(DataReader& r, const json& settings, const std::string& path) {
    Kind kind;
    return readPropSettings(r, settings, path, kind);
}

template <class Kind>
void buildKind(engine::GameObject& object, const json& settings, TrackLooks&) {
    DataReader checked(""); // the settings passed their check when the file was read
    Kind kind;
    // The result is ignored: with unchecked settings a bad value would quietly leave its default.
    // For a helicopter, {"lift": 20} sets lift to 20 and keeps deckLength 6 and seconds 6.
    readPropSettings(checked, settings, "", kind);
    kind.build(object);
}

// The name is kept as a pointer, so it must outlive the table, as a string literal does. Kind
// needs a default constructor, a static settings() and a build(object).
template <class Kind>
PropKind row(const char* name) {
    return {name, checkKind<Kind>, buildKind<Kind>, describePropSettings<Kind>};
}

const PropKind kKinds[] = {
    {"box", checkBox, buildBox, boxSettings},
    {"ramp", checkRamp, buildRamp, rampSettings},
    row<LaunchPad>("launchPad"),
    row<PunchPad>("punchPad"),
    row<JumpingBall>("jumpingBall"),
    row<JumpingCreature>("jumpingCreature"),
    row<SpinningObstacle>("spinningObstacle"),
    row<AnimatedObstacle>("animatedObstacle"),
    row<Spikes>("spikes"),
    row<BreakablePieces>("breakable"),
    row<ExplosiveCrate>("explosiveCrate"),
    row<TubeProp>("tube"),
    row<FallingStone>("fallingStone"),
    row<HeadingReversal>("headingReversal"),
    row<Helicopter>("helicopter"),
    row<PlacedSound>("sound"),
    row<RuleZone>("zone"),
    row<TimedMarker>("timedMarker"),
};
} // namespace

// Compares whole names, case included; if two rows shared a name, the first would win. The pointer
// leads into the static table, so the caller must not free it.
const PropKind* PropKinds::find(const std::string& name) {
    for (const PropKind& kind : kKinds) {
        if (name == kind.name) return &kind;
    }
    return nullptr;
}

std::vector<std::string> PropKinds::names() {
    std::vector<std::string> out;
    for (const PropKind& kind : kKinds) out.emplace_back(kind.name);
    return out;
}

} // namespace content
