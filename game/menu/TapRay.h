#pragma once
// What a tap on the screen points at in the 3D scene: the ray from the main
// camera through the primary pointer, against a layer mask.
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace engine {
class GameObject;
}

namespace TapRay {
/// The nearest collider under the primary pointer within `maxDistance` metres; false when
/// there is no main camera or nothing is hit.
bool cast(float maxDistance, uint32_t layerMask, engine::RaycastHit& hit);
/// True when `hit` is on `owner` or one of its descendants.
bool hits(const engine::RaycastHit& hit, const engine::GameObject* owner);
} // namespace TapRay
