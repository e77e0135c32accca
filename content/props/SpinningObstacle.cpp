/*
 * Hangs a capsule-shaped body under a trigger volume placed before it and passes the spin settings
 * to a torque component, which starts enabled or disabled. The drum and the optional stop trigger
 * are children of that first trigger, so their positions are relative to it and must change
 * whenever its offset does.
 */
#include "content/props/SpinningObstacle.h"

#include "content/props/PropParts.h"
#include "game/props/torque.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshBuilder.h"

namespace content {

void SpinningObstacle::build(engine::GameObject& object) const {
    constexpr float kSwitchHeight = 6; // metres: the switch spans the rider's height and more
    // The centre height puts the volume's bottom at -radius, level with the drum's lowest point:
    // with radius 1 it spans y from -1 to 5.
    engine::GameObject* zone = PropParts::trigger(object, "Switch", {1, kSwitchHeight, length + 2}, switchRule,
                                          {-switchAhead, kSwitchHeight / 2 - radius, 0});
    engine::GameObject* drum = engine::GameObject::create("Drum", &zone->transform());
    // Undoes the switch's offset to bring the drum back to the object's origin: by default (-8, 2,
    // 0) plus (8, -2, 0).
    drum->transform().setLocalPosition({switchAhead, radius - kSwitchHeight / 2, 0});
    // The drum is drawn and shaped along its own y; turned so that y is the spin axis.
    drum->transform().setLocalRotation(acrossTrack && !reverse ? engine::Quaternion::euler(0, 0, 90)
                                                          : engine::Quaternion::euler(90, 0, 0));
    PropParts::drawn(*drum, "Shell", engine::MeshBuilder::cylinder(radius, length), {0.55f, 0.35f, 0.2f, 1}, {});
    auto* shape = drum->addComponent<engine::CapsuleCollider>();
    shape->setRadius(radius);
    // Adds one radius for each end, so the default 3 m drum gets a height of 5.
    shape->setHeight(length + 2 * radius);
    auto* body = drum->addComponent<engine::Rigidbody>();
    body->setMass(500);
    body->setUseGravity(false); // it turns where it stands; a knock only nudges it
    body->setDrag(5);
    auto* spin = drum->addComponent<torque>();
    spin->speed = speed;
    spin->isRight = acrossTrack;
    spin->isBack = reverse;
    spin->setEnabled(startsOn);
    if (stopAfter > 0) {
        // Relative to the switch, so switchAhead is added back: with stopAfter 5 the local x is 8
        // + 5 = 13, which is 5 m past the drum.
        PropParts::trigger(*zone, "Off", {1, kSwitchHeight, length + 2}, "rotateroff",
                           {switchAhead + stopAfter, 0, 0});
    }
}

const std::vector<PropSetting<SpinningObstacle>>& SpinningObstacle::settings() {
    static const std::vector<PropSetting<SpinningObstacle>> table = {
        {"speed", &SpinningObstacle::speed, 0, kMaxSpeed},
        {"acrossTrack", &SpinningObstacle::acrossTrack},
        {"reverse", &SpinningObstacle::reverse},
        {"startsOn", &SpinningObstacle::startsOn},
        {"radius", &SpinningObstacle::radius, kMinRadius, kMaxRadius},
        {"length", &SpinningObstacle::length, kMinLength, kMaxLength},
        {"switchAhead", &SpinningObstacle::switchAhead, 1, kMaxDistance},
        {"stopAfter", &SpinningObstacle::stopAfter, 0, kMaxDistance},
        {"switch", &SpinningObstacle::switchRule, 0, 0, {"rotater", "rotater2"}},
    };
    return table;
}

} // namespace content
