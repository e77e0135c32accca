/*
 * Each late update, turns a wheel collider's world pose into a local one under the body, or does
 * nothing while either reference is empty.
 */
#include "content/scenes/TestTrackWheelMesh.h"

#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace content {

void TestTrackWheelMesh::lateUpdate() {
    if (!wheel || !body) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    wheel->getWorldPose(position, rotation);
    const engine::Quaternion toBody = engine::Quaternion::inverse(body->rotation());
    transform().setLocalPosition(toBody * (position - body->position()));
    // Applied right to left: mesh turn, wheel rotation, then the change into the body's frame.
    transform().setLocalRotation(toBody * rotation * meshTurn);
}

} // namespace content
