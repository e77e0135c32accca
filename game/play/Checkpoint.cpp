/*
 * Records a respawn position in a static of GameManager when a collider with the right tag enters,
 * then marks itself as passed. The position is what the fail panel later checks to decide whether
 * a revive can be offered. The marker's colour doubles as the record of activation, with passed_
 * standing in when there is no marker material.
 */
#include "game/play/Checkpoint.h"

#include "game/play/GameManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FieldTable.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

void Checkpoint::start() {
    audioSource = gameObject()->getComponent<engine::AudioSource>();
    if (GameManager* manager = GameManager::instance.get()) moto = manager->activeBike();
}

void Checkpoint::onTriggerEnter(engine::Collider& other, engine::Collider& /*thisCollider*/) {
    if (!other.gameObject()->compareTag(tagToCheck)) return;
    GameManager* manager = GameManager::instance.get();
    // This test has to come before passed_ and the colour are set below, or the effect would never
    // show.
    if (manager && !activated()) manager->initAnimFx(manager->chekpointAnimFx.get());
    // Written on each pass, also for a checkpoint already activated, so riding back through an
    // earlier one moves the respawn point back.
    GameManager::lastPointPosition = transform().position();
    passed_ = true;
    if (engine::MeshRenderer* marker = objectToChangeColor.get()) {
        if (engine::Material* material = marker->material()) material->color = activatedColor;
    }
    if (manager) {
        if (engine::AudioSource* sound = manager->chechkpointsound.get()) sound->play();
    }
}

bool Checkpoint::activated() const {
    const engine::MeshRenderer* marker = objectToChangeColor.get();
    if (!marker || !marker->sharedMaterial()) return passed_;
    // A marker that already has activatedColor at the start counts as activated, and its first
    // pass shows no effect.
    return marker->sharedMaterial()->color == activatedColor;
}

const engine::FieldTable& Checkpoint::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<Checkpoint>(
        {
            field("motorcyclePrefab", &Checkpoint::motorcyclePrefab),
            field("tagToCheck", &Checkpoint::tagToCheck),
            field("activatedColor", &Checkpoint::activatedColor),
            field("objectToChangeColor", &Checkpoint::objectToChangeColor),
            field("audioSource", &Checkpoint::audioSource),
            field("cp", &Checkpoint::cp),
        },
        &Component::fields());
    return table;
}
