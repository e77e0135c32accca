#pragma once
#include "platform/core/Component.h"

namespace engine {

/// Base of the physics components (colliders, bodies, joints). Their contact hooks do nothing, so
/// contact delivery skips them without building a Collision for them.
class PhysicsComponent : public Component {
protected:
    PhysicsComponent() = default;
    PhysicsComponent(const PhysicsComponent&) = default;
};

} // namespace engine
