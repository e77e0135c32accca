/*
 * Turns a wheel's contacts into effects on the bike and on the props it meets. The callbacks use
 * named() to read the wheel's role from its object's name, and the other object's tag picks the
 * reaction. Pushes on the bike go through launch() to BikePush, while loose pieces go to
 * Breakable. The two touch flags are static, so they are shared by every instance.
 */
#include "game/props/collide.h"

#include "game/props/BikePush.h"
#include "game/props/Breakable.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {

void enableAnimator(engine::GameObject* object) {
    if (!object) return;
    if (auto* animator = object->getComponent<engine::Animator>()) animator->setEnabled(true);
}

} // namespace

void collide::onTriggerExit(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    engine::GameObject& volume = *other.gameObject();
    if (!named("rear")) return;
    if (volume.compareTag(Breakable::kTag)) {
        Breakable::knockLoose(volume);
    } else if (volume.compareTag("heliTakeAway")) {
        // The rear wheel has rolled onto the platform: it carries the bike from here on.
        if (auto* box = volume.getComponent<engine::BoxCollider>()) box->setIsTrigger(false);
        // The animator sits two levels above the volume; without a parent or grandparent,
        // enableAnimator() gets null and does nothing.
        engine::GameObject* parent = volume.parent();
        enableAnimator(parent ? parent->parent() : nullptr);
    }
}

void collide::onCollisionEnter(const engine::Collision& collision) {
    setFlags(true);
    engine::GameObject& prop = *collision.gameObject;
    if (prop.compareTag("punch")) {
        if (engine::GameObject* pad = prop.parent()) {
            enableAnimator(pad->child(0));
            enableAnimator(pad->child(1));
        }
        launch(prop, kPunchForce);
        // The pad strikes once: a second wheel finds nothing to hit.
        collision.collider->setEnabled(false);
    } else if (prop.compareTag("jumpingBall")) {
        launch(prop, kBallForce);
    } else if (prop.compareTag(Breakable::kTag) && !named("front")) {
        Breakable::knockLoose(prop, engine::Vector3::right() * kBreakImpulse);
    }
}

// Exit clears the flag even while the wheel still rests on a second surface; the next stay call
// from that one sets it true again.
void collide::onCollisionStay(const engine::Collision& /*collision*/) { setFlags(true); }

void collide::onCollisionExit(const engine::Collision& /*collision*/) { setFlags(false); }

void collide::resetStatics() {
    isFrontWheel = true;
    isrearWheel = true;
}

// A case-sensitive substring test: "rearWheel" counts as rear, "Rear" does not.
bool collide::named(std::string_view part) const {
    return gameObject()->name().find(part) != std::string::npos;
}

void collide::setFlags(bool touching) const {
    if (named("front")) isFrontWheel = touching;
    if (named("rear")) isrearWheel = touching;
}

void collide::launch(const engine::GameObject& prop, float newtons) const {
    if (engine::Rigidbody* bike = BikePush::bikeBodyOf(*gameObject())) BikePush::up(*bike, prop, newtons);
}
