#include "platform/kit/TwoBoneIk.h"

#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

#include <cmath>

namespace engine {

namespace {

constexpr float kReachMargin = 1e-4f; // metres kept from a fully straight limb, where the bend plane is lost

// Turns `bone` about its own pivot so that `from` (a world point it carries) points toward `to`.
void aim(Transform& bone, const Vector3& from, const Vector3& to) {
    const Vector3 pivot = bone.position();
    const Vector3 a = from - pivot, b = to - pivot;
    if (a.sqrMagnitude() < 1e-12f || b.sqrMagnitude() < 1e-12f) return;
    bone.setRotation(Quaternion::fromToRotation(a, b) * bone.rotation());
}

} // namespace

void TwoBoneIk::solve(Transform& upper, Transform& lower, const Transform& end, const Vector3& target,
                      const Vector3& pole) {
    const Vector3 root = upper.position();
    const float a = Vector3::distance(root, lower.position());
    const float b = Vector3::distance(lower.position(), end.position());
    const Vector3 toTarget = target - root;
    const float reach = toTarget.magnitude();
    if (a < 1e-6f || b < 1e-6f || reach < 1e-6f) return;
    const float d = Mathf::clamp(reach, Mathf::abs(a - b) + kReachMargin, a + b - kReachMargin);
    const Vector3 axis = toTarget / reach;
    // Bend plane: the target direction and the pole, with the pole's part along the target taken out.
    Vector3 bend = Vector3::projectOnPlane(pole - root, axis);
    if (bend.sqrMagnitude() < 1e-10f) bend = Vector3::projectOnPlane(lower.position() - root, axis);
    if (bend.sqrMagnitude() < 1e-10f) return;
    bend = bend.normalized();
    // Law of cosines for the shoulder angle, then the elbow where the two bones meet.
    const float cosShoulder = Mathf::clamp((a * a + d * d - b * b) / (2.0f * a * d), -1.0f, 1.0f);
    const float along = a * cosShoulder;
    const float out = a * std::sqrt(Mathf::max(0.0f, 1.0f - cosShoulder * cosShoulder));
    const Vector3 elbow = root + axis * along + bend * out;
    aim(upper, lower.position(), elbow);
    aim(lower, end.position(), root + axis * d);
}

} // namespace engine
