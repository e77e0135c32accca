#include "content/props/TriggerProps.h"

#include "content/props/PropParts.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SoundBank.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"

#include <array>

namespace content {

namespace {
constexpr std::array<const char*, 7> kRules = {"DontFail", "tutorial", "boost", "cam", "gravity", "fly", "CheckStart"};

engine::GameObject* standingVolume(engine::GameObject& object, const std::string& name, const engine::Vector3& size,
                                   const std::string& tag) {
    return PropParts::trigger(object, name, size, tag, {0, size.y / 2, 0});
}
} // namespace

bool RuleZone::known(const std::string& rule) {
    for (const char* r : kRules) {
        if (rule == r) return true;
    }
    return false;
}

void RuleZone::build(engine::GameObject& object) const { standingVolume(object, "Zone", size, rule); }

void PlacedSound::build(engine::GameObject& object) const {
    engine::GameObject* zone = standingVolume(object, "Zone", size, "SoundActivate");
    zone->addComponent<engine::AudioSource>()->setClip(engine::SoundBank::clip(sound));
}

void HeadingReversal::build(engine::GameObject& object) const { standingVolume(object, "Zone", size, "rotateBike"); }

void Spikes::build(engine::GameObject& object) const {
    engine::GameObject* bed = standingVolume(object, "Bed", {length, 1, width}, "spikes");
    constexpr float kSpike = 0.3f; // metres between spikes
    for (float x = -length / 2 + kSpike / 2; x < length / 2; x += kSpike) {
        for (float z = -width / 2 + kSpike / 2; z < width / 2; z += kSpike) {
            PropParts::drawn(*bed, "Spike", engine::MeshBuilder::cylinder(0.05f, 0.4f, 6), {0.7f, 0.7f, 0.75f, 1},
                             {x, -0.3f, z});
        }
    }
    PropParts::playsWhenEnabled(*bed, PropParts::lift("Spikes", 0.5f, 0.35f, 0.3f));
}

void FallingStone::build(engine::GameObject& object) const {
    // The trigger reaches from the boulder down to the track, so passing under it sets it off.
    engine::GameObject* stone = PropParts::trigger(object, "Stone", {radius * 2, height, 8}, "stones", {0, height / 2, 0});
    PropParts::drawn(*stone, "Rock", engine::MeshBuilder::sphere(radius, 10, 7), {0.45f, 0.42f, 0.4f, 1},
                     {0, height / 2, 0});
}

} // namespace content
