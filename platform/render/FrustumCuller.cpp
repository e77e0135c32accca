#include "platform/render/FrustumCuller.h"

#include <cmath>

namespace engine {

FrustumCuller::FrustumCuller(const Matrix4x4& m) {
    const Vector4 r0 = m.getRow(0), r1 = m.getRow(1), r2 = m.getRow(2), r3 = m.getRow(3);
    // A point is inside when -w <= x, y, z <= w: each pair of rows gives one plane.
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

bool FrustumCuller::isVisible(const Bounds& bounds, const Matrix4x4& model) const {
    // The box in world space as a centre and half-extents along world axes (a bounding box of the box).
    const Vector3 centre = model.multiplyPoint3x4(bounds.center);
    const Vector3 e = bounds.extents;
    const Vector3 ax = model.multiplyVector({e.x, 0, 0});
    const Vector3 ay = model.multiplyVector({0, e.y, 0});
    const Vector3 az = model.multiplyVector({0, 0, e.z});
    const Vector3 half{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
                       std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
                       std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    for (const Vector4& p : planes_) {
        const float distance = p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w;
        const float reach = std::fabs(p.x) * half.x + std::fabs(p.y) * half.y + std::fabs(p.z) * half.z;
        if (distance + reach < 0) return false;
    }
    return true;
}

} // namespace engine
