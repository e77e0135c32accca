#include "content/props/TriggerProps.h"

#include "content/props/PropParts.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

#include <algorithm>
#include <array>

namespace content {

namespace {
constexpr float kSpikesSensed = 3; // metres above the track a spike bed notices a rider
constexpr std::array<const char*, 7> kRules = {"DontFail", "tutorial", "boost", "cam", "gravity", "fly", "CheckStart"};

engine::GameObject* standingVolume(engine::GameObject& object, const std::string& name, const engine::Vector3& size,
                                   const std::string& tag) {
    return PropParts::trigger(object, name, size, tag, {0, size.y / 2, 0});
}

// A signpost at the far edge of a volume, so a rider (and the designer) sees where it lies. Drawn only.
void signpost(engine::GameObject& object, const engine::Vector3& volume, const engine::Color& colour) {
    constexpr float kPost = 2.4f; // metres tall
    engine::GameObject* sign = engine::GameObject::create("Sign", &object.transform());
    sign->transform().setLocalPosition({0, 0, volume.z / 2});
    PropParts::drawn(*sign, "Post", engine::MeshBuilder::box({0.12f, kPost, 0.12f}), {0.85f, 0.85f, 0.85f, 1},
                     {0, kPost / 2, 0});
    PropParts::drawn(*sign, "Board", engine::MeshBuilder::box({1.1f, 0.7f, 0.06f}), colour, {0, kPost, -0.1f});
}

engine::Color ruleColour(const std::string& rule) {
    if (rule == "DontFail") return {0.2f, 0.75f, 0.3f, 1};
    if (rule == "boost") return {1, 0.5f, 0.1f, 1};
    if (rule == "cam") return {0.6f, 0.35f, 0.85f, 1};
    if (rule == "gravity") return {0.45f, 0.45f, 0.5f, 1};
    if (rule == "fly") return {0.45f, 0.8f, 1, 1};
    if (rule == "CheckStart") return {0.95f, 0.95f, 0.95f, 1};
    return {0.2f, 0.4f, 0.9f, 1}; // tutorial
}
} // namespace

bool RuleZone::known(const std::string& rule) {
    for (const char* r : kRules) {
        if (rule == r) return true;
    }
    return false;
}

void RuleZone::build(engine::GameObject& object) const {
    standingVolume(object, "Zone", size, rule);
    if (sign) signpost(object, size, ruleColour(rule));
}

void PlacedSound::build(engine::GameObject& object) const {
    engine::GameObject* zone = standingVolume(object, "Zone", size, "SoundActivate");
    zone->addComponent<engine::AudioSource>()->setClip(engine::SoundBank::clip(sound));
    if (sign) signpost(object, size, {1, 0.85f, 0.1f, 1});
}

void HeadingReversal::build(engine::GameObject& object) const {
    standingVolume(object, "Zone", size, "rotateBike");
    if (sign) signpost(object, size, {0.9f, 0.15f, 0.15f, 1});
}

void Spikes::build(engine::GameObject& object) const {
    engine::GameObject* bed = standingVolume(object, "Bed", {length, 1, width}, "spikes");
    // The volume reaches up past the rider's seat, so a rider passing over the bed sets it off; the
    // bed itself (what the rise lifts) stays the lowest metre.
    auto* sense = bed->getComponent<engine::BoxCollider>();
    sense->setSize({length, kSpikesSensed, width});
    sense->setCenter({0, kSpikesSensed / 2 - 0.5f, 0});
    constexpr float kSpike = 0.3f; // metres between spikes
    // Hundreds of blades on a long bed are one mesh: one object to draw and to walk each frame.
    const engine::MeshData blade = engine::MeshBuilder::extrude({{-0.07f, 0}, {0.07f, 0}, {0, 0.4f}}, 0.1f);
    engine::MeshData blades;
    const int along = std::max(1, static_cast<int>(length / kSpike)), across = std::max(1, static_cast<int>(width / kSpike));
    for (int i = 0; i < along; ++i) {
        for (int j = 0; j < across; ++j) {
            blades.append(blade, {(i + 0.5f) * kSpike - length / 2, 0, (j + 0.5f) * kSpike - width / 2});
        }
    }
    PropParts::drawn(*bed, "Spikes", std::move(blades), {0.7f, 0.7f, 0.75f, 1}, {0, -0.5f, 0});
    PropParts::playsWhenEnabled(*bed, PropParts::lift("Spikes", 0.5f, 0.35f, 0.3f));
}

void FallingStone::build(engine::GameObject& object) const {
    // The trigger reaches from the boulder down to the track, so passing under it sets it off.
    engine::GameObject* stone = PropParts::trigger(object, "Stone", {radius * 2, height, 8}, "stones", {0, height / 2, 0});
    PropParts::drawn(*stone, "Rock", engine::MeshBuilder::sphere(radius, 10, 7), {0.45f, 0.42f, 0.4f, 1},
                     {0, height / 2, 0});
}

namespace {
constexpr float kMinSide = 0.1f, kMaxSide = 500; // metres of a volume's side

std::vector<std::string> ruleNames() { return {kRules.begin(), kRules.end()}; }
} // namespace

const std::vector<PropSetting<RuleZone>>& RuleZone::settings() {
    static const std::vector<PropSetting<RuleZone>> table = {
        {"rule", &RuleZone::rule, 0, 0, ruleNames()},
        {"size", &RuleZone::size, kMinSide, kMaxSide},
        {"sign", &RuleZone::sign},
    };
    return table;
}

const std::vector<PropSetting<PlacedSound>>& PlacedSound::settings() {
    static const std::vector<PropSetting<PlacedSound>> table = {
        {"sound", &PlacedSound::sound, 0, 0, engine::SoundBank::names()},
        {"size", &PlacedSound::size, kMinSide, kMaxSide},
        {"sign", &PlacedSound::sign},
    };
    return table;
}

const std::vector<PropSetting<HeadingReversal>>& HeadingReversal::settings() {
    static const std::vector<PropSetting<HeadingReversal>> table = {
        {"size", &HeadingReversal::size, kMinSide, kMaxSide},
        {"sign", &HeadingReversal::sign},
    };
    return table;
}

const std::vector<PropSetting<Spikes>>& Spikes::settings() {
    static const std::vector<PropSetting<Spikes>> table = {
        {"length", &Spikes::length, 0.5f, 20},
        {"width", &Spikes::width, 0.5f, 20},
    };
    return table;
}

const std::vector<PropSetting<FallingStone>>& FallingStone::settings() {
    static const std::vector<PropSetting<FallingStone>> table = {
        {"height", &FallingStone::height, 2, 50},
        {"radius", &FallingStone::radius, 0.2f, 4},
    };
    return table;
}

} // namespace content
