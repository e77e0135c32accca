#pragma once
// Internal: the one place where our values become Bullet's and back.
//
// Handedness: Bullet's vector and quaternion operations are plain algebra
// (cross product, Hamilton product, v' = q v q*) with no handedness of their
// own, and our math library uses the very same formulas. So components pass
// unchanged in both directions, and every angular quantity keeps its meaning:
// a positive rotation or torque about +z turns +x towards +y, which in our
// left-handed world is clockwise seen from the +z end looking back at the
// origin (the left-hand rule). tests/physics checks torque signs against this.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

namespace engine {

inline btVector3 toBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 fromBt(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion toBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion fromBt(const btQuaternion& q) { return Quaternion(q.x(), q.y(), q.z(), q.w()); }
inline btTransform toBt(const Vector3& p, const Quaternion& q) { return btTransform(toBt(q), toBt(p)); }

} // namespace engine
