/*
 * Decides from the tag of a touched object what the contact does to the ride: end it as a finish
 * or a crash, or set off an effect such as an animation, a spinning obstacle, falling stones or an
 * explosive. onTriggerEnter() first drops contacts with the rider's own bike and then picks one
 * handler by tag; onTriggerExit() undoes the effects that last only while inside. Both endings ask
 * RideEnd first and then hand over from a coroutine after a delay. Effects look up the parts they
 * need on the object or its relatives and skip what is absent.
 */
#include "game/bike/BodyTrigger.h"

#include "game/bike/BikeController.h"
#include "game/bike/Explosive.h"
#include "game/bike/RideEnd.h"
#include "game/bike/SeeThroughTube.h"
#include "game/bike/SpinDrive.h"
#include "game/play/GameManager.h"
#include "game/state/GameConfig.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/kit/CameraShake.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

#include <array>
#include <cmath>
#include <string>

using engine::GameObject;
using engine::Log;

namespace {
constexpr float kCrashSoundLifetime = 1.0f; // seconds the crash sound's object stays
constexpr float kShakeFadeOut = 5.0f;       // seconds

// Tags the rider passes without effect here (their objects, or the checkpoint, act on their own).
constexpr std::array<std::string_view, 8> kHarmless = {"tutorial", "boost",         "rigidoff",   "cam",
                                                       "gravity",  "SoundActivate", "Checkpoint", "fly"};

// Callers return straight through this, so an incomplete scene object costs only the rest of its
// own rule, and the log names the object, the tag and the part.
void missing(const GameObject& target, std::string_view tag, std::string_view part) {
    Log::warn("BodyTrigger: \"", target.name(), "\" (tag \"", tag, "\") has no ", part, "; that part of its rule is skipped");
}

// Matches the whole tag, case included: "Checkpoint" is found, "checkpoint" would not be and would
// go on to count as a crash.
bool harmless(std::string_view tag) {
    for (std::string_view t : kHarmless) {
        if (t == tag) return true;
    }
    return false;
}
} // namespace

const engine::FieldTable& BodyTrigger::fields() const {
    static const auto table = engine::FieldTable::of<BodyTrigger>(
        {engine::field("audioS", &BodyTrigger::audioS), engine::copyOnly("tubeOpeque", &BodyTrigger::tubeOpeque)},
        &Component::fields());
    return table;
}

void BodyTrigger::awake() { finish = false; }

template <class Part>
void BodyTrigger::enablePart(GameObject* target, std::string_view tag, std::string_view part, bool enabled) {
    // A null target is passed over without a warning, so callers that want one in the log test for
    // null themselves.
    if (!target) return;
    Part* component = target->getComponent<Part>();
    if (!component) return missing(*target, tag, part);
    component->setEnabled(enabled);
}

// The default is a crash: a tag that is neither handled below nor listed in kHarmless ends the
// ride, an untagged object included. A new kind of trigger volume therefore needs an entry in one
// of the two before it goes into a level.
void BodyTrigger::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    GameObject& target = *other.gameObject();
    if (ownPart(target)) return;
    const std::string& tag = target.tag();
    if (tag == "Complete") return onFinish(target);
    if (tag == "punch") return punch(target);
    if (tag == "animatorEnabler") return enablePart<engine::Animator>(&target, tag, "animator");
    if (tag == "DontFail") return enablePart<engine::BoxCollider>(&target, tag, "box collider", false);
    if (tag == "tube") return this->tube(target, true);
    if (tag == "tube1") return this->tube(target, false);
    if (tag == "rotater") return rotater(target);
    if (tag == "rotateroff") return rotaterOff(target);
    if (tag == "rotater2") {
        // The drive sits on the child, not on the touched volume. Tested here because enablePart()
        // would skip a null child silently.
        if (!target.child(0)) return missing(target, tag, "first child");
        return enablePart<SpinDrive>(target.child(0), tag, "spin drive (torque)");
    }
    if (tag == "rotatenow") {
        if (!target.child(0)) return missing(target, tag, "first child");
        return enablePart<engine::Animator>(target.child(0), tag, "animator");
    }
    // Unlike the rules above, an object without an animator is accepted here with no warning, and
    // it still does not count as a crash.
    if (tag == "spikes") {
        if (auto* animator = target.getComponent<engine::Animator>()) animator->setEnabled(true);
        return;
    }
    if (tag == "heliTakeAway") {
        // The animator belongs to the object two levels up, so both steps of the climb are tested
        // before it is used.
        GameObject* grandparent = target.parent() ? target.parent()->parent() : nullptr;
        if (!grandparent) return missing(target, tag, "grandparent");
        return enablePart<engine::Animator>(grandparent, tag, "animator");
    }
    if (tag == "stones") return stones(target);
    if (tag == "rotateBike") return rotateBike(target);
    if (tag == "TNT") return explode(target);
    if (tag == "CheckStart") {
        GameConfig::checkStart = true;
        return;
    }
    if (harmless(tag)) return;
    onCrash();
}

void BodyTrigger::onTriggerExit(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    GameObject& target = *other.gameObject();
    const std::string& tag = target.tag();
    if (tag == "tube" || tag == "tube1") {
        // Each tube gets back its own look: one remembered material would paint a tube left after
        // entering another with that other's look.
        auto* look = tag == "tube" ? SeeThroughTube::tubeRenderer(target) : SeeThroughTube::tube1Renderer(target);
        if (look) SeeThroughTube::restore(*look);
        return;
    }
    // Entering a "cam" volume does nothing in this class, as the tag is in kHarmless; only leaving
    // it clears the animator's flag.
    if (tag == "cam") {
        const GameManager* gm = GameManager::instance.get();
        GameObject* camera = gm ? gm->mainCamera.get() : nullptr;
        if (auto* animator = camera ? camera->getComponent<engine::Animator>() : nullptr) animator->setBool("cam", false);
    }
}

// ------------------------------------------------------------- the two endings

void BodyTrigger::onFinish(GameObject& target) {
    // When RideEnd refuses the finish, no hand-over is started, so the result is not reported from
    // this contact.
    if (!RideEnd::finish(&target)) return;
    startCoroutine(WaitComplete());
}

void BodyTrigger::onCrash() {
    if (!RideEnd::crash()) return;
    // The crash sound plays at most once per attempt: its object goes with it.
    engine::AudioSource* sound = audioS.get();
    if (GameConfig::soundonoff && sound && !sound->isPlaying()) {
        sound->play();
        // The delay gives the sound a second to be heard; destroying its object at once would cut
        // it off.
        engine::destroy(sound->gameObject(), kCrashSoundLifetime);
    }
    // Outside the sound test on purpose of order: the fail panel follows an accepted crash even
    // when sound is off or its object is already gone.
    startCoroutine(Failgame());
}

engine::Routine BodyTrigger::WaitComplete() {
    co_await engine::Wait::seconds(kHandOverSeconds);
    complete();
}

engine::Routine BodyTrigger::Failgame() {
    co_await engine::Wait::seconds(kHandOverSeconds);
    RideEnd::openFailPanel();
}

// Not part of the crash path above, which opens the panel through RideEnd; methods() offers this
// one by name.
void BodyTrigger::Fail() {
    if (GameManager* gm = GameManager::instance.get()) gm->levelFailed();
}

void BodyTrigger::complete() { RideEnd::reportFinish(); }

// ------------------------------------------------------------- effects

void BodyTrigger::punch(GameObject& target) {
    if (GameObject* pad = target.child(0)) {
        if (auto* animator = pad->getComponent<engine::Animator>()) {
            animator->setEnabled(true);
            animator->play("Take 001");
        } else {
            missing(*pad, "punch", "animator");
        }
    } else {
        missing(target, "punch", "first child");
    }
    // The push does not depend on the pad: a missing child or animator is only logged, and the
    // bike is still thrown upward.
    const BikeController* bike = gameObject()->getComponentInParent<BikeController>();
    if (engine::Rigidbody* body = bike ? bike->m_body.get() : nullptr) {
        body->addForce({0, kPunchForce, 0}, engine::ForceMode::Force);
    }
}

// ownMesh selects the renderer and the see-through material together: true for "tube", false for
// "tube1". onTriggerExit() must make the same choice, or it would restore a different renderer
// from the one changed here.
void BodyTrigger::tube(GameObject& target, bool ownMesh) {
    const GameManager* gm = GameManager::instance.get();
    auto* look = ownMesh ? SeeThroughTube::tubeRenderer(target) : SeeThroughTube::tube1Renderer(target);
    if (!look) return missing(target, target.tag(), "mesh renderer");
    if (!look->sharedMaterial()) return;
    const auto& seeThrough = gm ? (ownMesh ? gm->tubeTransparent : gm->tubeTransparent1) : nullptr;
    if (!seeThrough) return;
    SeeThroughTube::show(*look, seeThrough);
    // Only a record of the material: leaving the tube restores the look through SeeThroughTube and
    // does not read this field.
    if (auto* kept = look->gameObject()->getComponent<SeeThroughTube>()) tubeOpeque = kept->ownMaterial();
}

void BodyTrigger::rotater(GameObject& target) {
    for (size_t i = 0; i < target.childCount(); ++i) {
        enablePart<SpinDrive>(target.child(i), "rotater", "spin drive (torque)");
    }
    // With its collider off the volume cannot be entered again, so the drives are started and the
    // camera shaken once.
    enablePart<engine::BoxCollider>(&target, "rotater", "box collider", false);
    shakeCamera(1, 3);
}

void BodyTrigger::rotaterOff(GameObject& target) {
    // The obstacle is the first child of the volume's parent, so the order of the children in the
    // scene matters.
    GameObject* spinner = target.parent() ? target.parent()->child(0) : nullptr;
    if (!spinner) return missing(target, "rotateroff", "first child of its parent");
    auto* body = spinner->getComponent<engine::Rigidbody>();
    if (!body) return missing(*spinner, "rotateroff", "rigid body");
    // Kinematic for the switch, so the obstacle stops where it stands instead of spinning on. Made
    // kinematic and free again within one step, the body would keep its speed: a kinematic body has
    // none, so it is dropped here.
    body->setIsKinematic(true);
    body->setVelocity(engine::Vector3::zero());
    body->setAngularVelocity(engine::Vector3::zero());
    // The drive has to go off too: clearing the speed alone would not keep a driven body still
    // once it is free again.
    enablePart<SpinDrive>(spinner, "rotateroff", "spin drive (torque)", false);
    body->setIsKinematic(false);
}

void BodyTrigger::stones(GameObject& target) {
    enablePart<engine::BoxCollider>(&target, "stones", "box collider", false);
    shakeCamera(1, 2);
    // A second contact finds the body added by the first: no more mass, no second push.
    if (target.getComponent<engine::Rigidbody>()) return;
    auto* body = target.addComponent<engine::Rigidbody>();
    // Set before the push, because an impulse changes speed by impulse divided by mass; at another
    // mass the stone would start falling at another speed.
    body->setMass(kStoneMass);
    body->addForce({0, -kStoneDrop, 0}, engine::ForceMode::Impulse);
}

void BodyTrigger::rotateBike(GameObject& target) {
    // Comes first so that the volume is used up even when no active bike is found. Nothing below
    // touches target.
    engine::destroy(&target);
    GameManager* gm = GameManager::instance.get();
    GameObject* bike = gm ? gm->activeBike() : nullptr;
    if (!bike) return;
    // A ridden bike turns its body, speed and all: a turned transform alone leaves it sliding backwards.
    if (auto* controller = bike->getComponent<BikeController>(); controller && controller->m_body) {
        return controller->reverseHeading();
    }
    const engine::Rigidbody* body = bike->getComponent<engine::Rigidbody>();
    // For a bike without a controller or a controller body. The heading is taken from the rigid
    // body when there is one, otherwise from the transform.
    bike->transform().setRotation(BikeController::mirroredHeading(body ? body->rotation() : bike->transform().rotation()));
}

void BodyTrigger::explode(GameObject& target) {
    // The tag may sit on the crate or on a fuse volume round it (which the rider meets before the bike stops).
    auto* tnt = target.getComponentInParent<Explosive>();
    if (!tnt) return missing(target, "TNT", "explosive script (TNTScripts)");
    // Only arms it; what follows is up to the Explosive component.
    tnt->arm();
}

void BodyTrigger::shakeCamera(float magnitude, float roughness) {
    const GameManager* gm = GameManager::instance.get();
    GameObject* camera = gm ? gm->mainCamera.get() : nullptr;
    if (auto* shake = camera ? camera->getComponent<engine::CameraShake>() : nullptr) {
        // The zero is the fade-in time, so the shake starts at full strength and then dies away.
        shake->shakeOnce(magnitude, roughness, 0, kShakeFadeOut);
    }
}

bool BodyTrigger::ownPart(const GameObject& target) const {
    // The rider sits inside the bike: the bike's own colliders are never something it hits.
    const BikeController* mine = gameObject()->getComponentInParent<BikeController>();
    // Without a bike above this object nothing counts as its own part. Another bike's colliders
    // give a different controller and go on to the tag rules.
    return mine && target.getComponentInParent<BikeController>() == mine;
}

// Makes these two methods callable by name; the strings must stay as they are for callers that use
// them.
const engine::MethodTable& BodyTrigger::methods() const {
    static const auto table = engine::MethodTable::of<BodyTrigger>({
        {"Fail", &BodyTrigger::Fail},
        {"complete", &BodyTrigger::complete},
    });
    return table;
}
