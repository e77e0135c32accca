#include "platform/kit/RagdollSpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/Rigidbody.h"

namespace engine {

namespace {

// Gives each object under `copy` the world pose of the object at the same place under `source`.
void matchPoses(const GameObject& source, GameObject& copy) {
    for (size_t i = 0; i < source.childCount(); ++i) {
        const GameObject& limb = *source.child(i);
        GameObject* twin = copy.findChild(limb.name());
        if (!twin) continue;
        twin->transform().setPositionAndRotation(limb.transform().position(), limb.transform().rotation());
        matchPoses(limb, *twin);
    }
}

} // namespace

GameObject* RagdollSpawner::spawn(const GameObject& ragdollTemplate, const GameObject& rider,
                                  const VelocityAt& velocityAt) {
    GameObject* ragdoll = instantiate(ragdollTemplate, rider.transform().position(), rider.transform().rotation());
    if (!ragdoll) return nullptr;
    matchPoses(rider, *ragdoll);
    // Bodies made this frame join the world now, so they can take the velocity.
    if (PhysicsSystem* physics = PhysicsSystem::existing()) physics->syncNow();
    for (Rigidbody* body : ragdoll->getComponentsInChildren<Rigidbody>()) {
        body->setVelocity(velocityAt ? velocityAt(body->worldCenterOfMass()) : Vector3::zero());
    }
    return ragdoll;
}

} // namespace engine
