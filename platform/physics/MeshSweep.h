#pragma once
// A sphere swept against a triangle mesh, answered exactly as Bullet's own convex cast answers
// it (same triangles visited in the same order, same per-triangle cast, same winner), but a
// triangle the sphere cannot come near along the sweep is turned away before the costly
// per-triangle cast. A wheel's sweep box takes in a dozen triangles of a track piece, of which
// only the few under the tyre can be touched.
#include <btBulletCollisionCommon.h>

namespace engine {

class MeshSweep {
public:
    /// Sweeps `sphere` from `from` to `to` (world) against `mesh` placed at `meshPose` (world),
    /// owned by `object`, into `result` as btCollisionWorld::objectQuerySingle would.
    static void cast(const btSphereShape& sphere, const btTransform& from, const btTransform& to,
                     const btCollisionObject* object, const btBvhTriangleMeshShape& mesh, const btTransform& meshPose,
                     btCollisionWorld::ConvexResultCallback& result);

    /// Whether a sphere of `reach` metres moving from `from` to `to` (the mesh's own frame) is kept
    /// apart from `triangle` along one of the separating axes tried: face normal, edge normals in
    /// its plane, edges across the motion. True only when no point of the sweep comes within reach.
    static bool outOfReach(const btVector3* triangle, const btVector3& from, const btVector3& to, float reach);
};

} // namespace engine
