#pragma once
// A UI label that stays over a point of the 3D scene: each frame it moves its
// rectangle to where the main camera sees `target` (plus `offset`), and hides
// its text while that point is behind the camera. The level row's numbers ride
// on their tiles this way while the camera pans along the row.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class WorldLabel : public engine::Component {
public:
    engine::Ref<engine::GameObject> target; // the object the label follows
    engine::Vector3 offset;                 // metres, world, added to the target's position

    /// Places the label after every object has moved this frame (the camera included).
    void lateUpdate() override;
    const engine::FieldTable& fields() const override;
};
