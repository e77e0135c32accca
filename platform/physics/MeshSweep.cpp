#include "platform/physics/MeshSweep.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Metres of room beyond the sphere and the triangle's margin before a triangle is turned away:
// Bullet's cast stops within a millimetre and works in floats on coordinates of a few hundred
// metres, so a triangle this far off can never be reported as touched.
constexpr float kSlack = 0.05f;

// Projections of the sweep and of the triangle on an axis further apart than `reach`. The axis
// need not be unit: the gap is measured in its length.
bool apartAlong(const btVector3& axis, const btVector3* t, const btVector3& from, const btVector3& to, float reach) {
    const float length2 = axis.length2();
    if (!(length2 > 1e-12f)) return false;
    const float a = axis.dot(from), b = axis.dot(to);
    const float t0 = axis.dot(t[0]), t1 = axis.dot(t[1]), t2 = axis.dot(t[2]);
    const float gap = reach * std::sqrt(length2);
    return std::min({t0, t1, t2}) - std::max(a, b) > gap || std::min(a, b) - std::max({t0, t1, t2}) > gap;
}

// Bullet's bridge from the mesh's triangles to the caller's result (objectQuerySingle's own),
// with the reach test in front of the per-triangle cast.
struct FilteredCast : btTriangleConvexcastCallback {
    FilteredCast(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& result, const btCollisionObject* object,
                 const btBvhTriangleMeshShape& mesh, const btTransform& meshPose, const btVector3& fromLocal,
                 const btVector3& toLocal, float reach)
        : btTriangleConvexcastCallback(shape, from, to, meshPose, mesh.getMargin()),
          result_(result),
          object_(object),
          fromLocal_(fromLocal),
          toLocal_(toLocal),
          reach_(reach) {}

    void processTriangle(btVector3* triangle, int partId, int triangleIndex) override {
        if (MeshSweep::outOfReach(triangle, fromLocal_, toLocal_, reach_)) return;
        btTriangleConvexcastCallback::processTriangle(triangle, partId, triangleIndex);
    }

    btScalar reportHit(const btVector3& normal, const btVector3& point, btScalar fraction, int partId,
                       int triangleIndex) override {
        if (!(fraction <= result_.m_closestHitFraction)) return fraction;
        btCollisionWorld::LocalShapeInfo info;
        info.m_shapePart = partId;
        info.m_triangleIndex = triangleIndex;
        btCollisionWorld::LocalConvexResult hit(object_, &info, normal, point, fraction);
        return result_.addSingleResult(hit, true);
    }

    btCollisionWorld::ConvexResultCallback& result_;
    const btCollisionObject* object_;
    btVector3 fromLocal_, toLocal_;
    float reach_;
};

} // namespace

bool MeshSweep::outOfReach(const btVector3* t, const btVector3& from, const btVector3& to, float reach) {
    const btVector3 edges[3] = {t[1] - t[0], t[2] - t[1], t[0] - t[2]};
    const btVector3 normal = edges[0].cross(edges[1]);
    const btVector3 motion = to - from;
    if (apartAlong(normal, t, from, to, reach)) return true;
    for (const btVector3& e : edges) {
        if (apartAlong(normal.cross(e), t, from, to, reach) || apartAlong(e.cross(motion), t, from, to, reach)) {
            return true;
        }
    }
    return false;
}

void MeshSweep::cast(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                     const btCollisionObject* object, const btBvhTriangleMeshShape& mesh, const btTransform& meshPose,
                     btCollisionWorld::ConvexResultCallback& result) {
    // The same box and the same walk of the mesh's tree as Bullet's convex sweep of a mesh.
    const btTransform toMesh = meshPose.inverse();
    const btVector3 fromLocal = toMesh * from.getOrigin();
    const btVector3 toLocal = toMesh * to.getOrigin();
    const btTransform rotation(toMesh.getBasis() * to.getBasis());
    const float reach = sphere.getRadius() + mesh.getMargin() + kSlack;
    FilteredCast cast(&sphere, from, to, result, object, mesh, meshPose, fromLocal, toLocal, reach);
    cast.m_hitFraction = result.m_closestHitFraction;
    cast.m_allowedPenetration = 0;
    btVector3 boxMin, boxMax;
    sphere.getAabb(rotation, boxMin, boxMax);
    const_cast<btBvhTriangleMeshShape&>(mesh).performConvexcast(&cast, fromLocal, toLocal, boxMin, boxMax);
}

} // namespace engine
