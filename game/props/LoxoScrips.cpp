/*
 * Polls a sphere around the pad each frame and compares the result with the previous frame's. The
 * animators are enabled throughout an overlap, while the launch is asked for only on the frame it
 * begins.
 */
#include "game/props/LoxoScrips.h"

#include "game/play/GameManager.h"
#include "game/props/BikePush.h"
#include "platform/anim/Animator.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {

// Climbs from the object through its parents, so colliders on the pad's children count as the pad
// itself.
bool isWithin(const engine::GameObject* object, const engine::GameObject& root) {
    for (; object; object = object->parent()) {
        if (object == &root) return true;
    }
    return false;
}

void enable(const engine::Ref<engine::Animator>& animator) {
    if (engine::Animator* a = animator.get()) a->setEnabled(true);
}

} // namespace

const engine::FieldTable& LoxoScrips::fields() const {
    static const auto table = engine::FieldTable::of<LoxoScrips>(
        {
            engine::field("anim1", &LoxoScrips::anim1),
            engine::field("anim2", &LoxoScrips::anim2),
            engine::field("whatToHit", &LoxoScrips::whatToHit),
        },
        &engine::Component::fields());
    return table;
}

void LoxoScrips::update() {
    const bool touching = touched();
    const bool began = touching && !wasTouched_;
    // Stored before the early return below; otherwise leaving the pad would never be recorded and
    // the next touch would not launch.
    wasTouched_ = touching;
    if (!touching) return;
    enable(anim1);
    enable(anim2);
    if (!began) return;
    GameManager* manager = GameManager::instance.get();
    // BikePush also limits quick returns: after a launch at 0 s, a new touch at 0.3 s adds
    // nothing, while one at 0.6 s gets the full force.
    if (engine::Rigidbody* bike = manager ? manager->bikeBody() : nullptr) BikePush::up(*bike, *gameObject(), kForce);
}

bool LoxoScrips::touched() const {
    // The pad's own colliders sit at its centre: on a whatToHit layer they would fire it for ever.
    for (engine::Collider* c : engine::Physics::overlapSphere(transform().position(), kRadius, whatToHit)) {
        if (!isWithin(c->gameObject(), *gameObject())) return true;
    }
    return false;
}
