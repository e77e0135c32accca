#pragma once
#include "platform/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Triangles in the object's local space, shared between a mesh collider and its clones.
struct CollisionMesh {
    std::vector<Vector3> vertices;   // metres
    std::vector<uint32_t> indices;   // three per triangle
};

/// A triangle mesh (static only) or its convex hull (any body).
class MeshCollider : public Collider {
public:
    /// The triangles; shared, never copied.
    const std::shared_ptr<const CollisionMesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<const CollisionMesh> mesh);
    /// Convex hull instead of the triangles; a dynamic body needs it.
    bool convex() const { return convex_; }
    void setConvex(bool convex);
    const FieldTable& fields() const override;
    std::unique_ptr<btCollisionShape> makeShape(const Vector3& scale) const override;
    /// The convex hull at this scale, whatever convex() says (a moving body needs it).
    std::unique_ptr<btCollisionShape> makeHull(const Vector3& scale) const;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_ = false;
};

} // namespace engine
