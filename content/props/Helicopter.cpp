/*
 * Hangs the cabin, rotor, deck and pick-up volume under one child of the placed object, so that a
 * single clip on that child carries them all off while the placed object keeps its pose.
 */
#include "content/props/Helicopter.h"

#include "content/props/PropParts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"

#include <memory>

namespace content {

void Helicopter::build(engine::GameObject& object) const {
    constexpr float kDeck = 0.3f, kWidth = 4; // metres
    engine::GameObject* heli = engine::GameObject::create("Helicopter", &object.transform());
    PropParts::drawn(*heli, "Cabin", engine::MeshBuilder::capsule(1.2f, 4), {0.2f, 0.35f, 0.2f, 1}, {0, 5, 0});
    PropParts::drawn(*heli, "Rotor", engine::MeshBuilder::box({9, 0.1f, 0.4f}), {0.15f, 0.15f, 0.15f, 1}, {0, 6.5f, 0});
    // Centred half a thickness down, so the deck's top lies at y 0.
    engine::GameObject* platform =
        PropParts::solidBox(*heli, "Platform", {deckLength, kDeck, kWidth}, {0.5f, 0.5f, 0.55f, 1}, {0, -kDeck / 2, 0});
    // The pick-up lies on the deck's first half, where the bike rolls on.
    PropParts::trigger(*platform, "Pickup", {deckLength / 2, 0.6f, kWidth}, "heliTakeAway",
                       {-deckLength / 4, kDeck / 2 + 0.3f, 0});
    auto takeAway = std::make_shared<engine::AnimationClip>("TakeAway");
    takeAway->addLinear("", "localPosition.y", {{0, 0}, {seconds, lift}});
    // x holds still for the first 30% so that the deck climbs before it drifts: with the defaults
    // it is 3.6 m up at 1.8 s, and both axes reach 12 at 6 s.
    takeAway->addLinear("", "localPosition.x", {{0, 0}, {seconds * 0.3f, 0}, {seconds, lift}});
    PropParts::playsWhenEnabled(*heli, takeAway);
}

const std::vector<PropSetting<Helicopter>>& Helicopter::settings() {
    static const std::vector<PropSetting<Helicopter>> table = {
        {"deckLength", &Helicopter::deckLength, 3, 20},
        {"lift", &Helicopter::lift, 1, 100},
        {"seconds", &Helicopter::seconds, 1, 60},
    };
    return table;
}

} // namespace content
