/*
 * Finds what lies under the pointer and tells whether it belongs to a given object.
 */
#include "game/menu/TapRay.h"

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"

namespace TapRay {

// Returns false without a main camera, leaving hit untouched.
bool cast(float maxDistance, uint32_t layerMask, engine::RaycastHit& hit) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return false;
    const engine::Vector2 screen = engine::UiSystem::screenSize();
    engine::Vector3 origin, direction;
    camera->screenPointToRay(engine::Input::mousePosition(), screen.x, screen.y, origin, direction);
    return engine::Physics::raycast(origin, direction, maxDistance, hit, layerMask);
}

bool hits(const engine::RaycastHit& hit, const engine::GameObject* owner) {
    if (!hit.collider || !owner) return false;
    // Climbs from the collider's object through its parents, so a collider on a child counts for
    // its owner. A null owner never matches.
    for (const engine::GameObject* o = hit.collider->gameObject(); o; o = o->parent()) {
        if (o == owner) return true;
    }
    return false;
}

} // namespace TapRay
