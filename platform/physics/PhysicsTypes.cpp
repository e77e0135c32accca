#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

namespace engine {

float combineMaterialValue(float a, PhysicMaterialCombine ma, float b, PhysicMaterialCombine mb) {
    switch (std::max(ma, mb)) {
    case PhysicMaterialCombine::Average: return (a + b) * 0.5f;
    case PhysicMaterialCombine::Minimum: return std::min(a, b);
    case PhysicMaterialCombine::Multiply: return a * b;
    case PhysicMaterialCombine::Maximum: return std::max(a, b);
    }
    return (a + b) * 0.5f;
}

Rigidbody* RaycastHit::rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }

namespace {
// Smooth step from (x0, y0) to (x1, y1) with flat ends, so the curve has no kinks.
float hermite(float x, float x0, float y0, float x1, float y1) {
    if (x1 <= x0) return y1;
    const float u = std::clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return y0 + (y1 - y0) * u * u * (3.0f - 2.0f * u);
}
} // namespace

float WheelFrictionCurve::evaluate(float slip) const {
    const float s = std::fabs(slip);
    float value;
    if (s <= extremumSlip) {
        // Rises linearly at first (a tyre's cornering stiffness), bending into the extremum.
        const float u = extremumSlip > 0 ? s / extremumSlip : 1.0f;
        value = extremumValue * u * (2.0f - u);
    } else if (s < asymptoteSlip) {
        value = hermite(s, extremumSlip, extremumValue, asymptoteSlip, asymptoteValue);
    } else {
        value = asymptoteValue;
    }
    return std::copysign(value * stiffness, slip);
}

} // namespace engine
