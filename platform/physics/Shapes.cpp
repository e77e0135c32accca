// Bullet shapes of the four collider kinds, with the object's world scale baked in.
#include "platform/physics/BoxCollider.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsFieldCodecs.h"
#include "platform/physics/SphereCollider.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kMinSize = 1e-4f;  // metres: anything thinner cannot collide reliably

// Rejects NaN and infinity as well as sizes below kMinSize; kMinSize itself still passes.
bool usable(float v) { return std::isfinite(v) && v >= kMinSize; }

// A component without a game object yields "?", so the warnings below can be logged for a detached
// collider too.
std::string nameOf(const Component& c) { return c.gameObject() ? c.gameObject()->path() : std::string("?"); }

// Magnitudes are compared, so a mirrored axis counts by its size: (1, -3, 2) gives 3.
float largest(const Vector3& s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }

// Holds the triangles in a base class of their own because bases are built in the order listed:
// mesh is set before the Bullet base reads it, and destroyed after that base is gone.
struct MeshData {
    std::unique_ptr<btTriangleMesh> mesh;
};
// A triangle shape that owns its triangles, so clones and rebuilds never share buffers.
struct OwningMeshShape : MeshData, btBvhTriangleMeshShape {
    // Bullet keeps only a pointer to the triangles and builds its tree over them here, so m must
    // already hold every triangle. The argument true turns on quantized bounds in that tree.
    explicit OwningMeshShape(std::unique_ptr<btTriangleMesh> m)
        : MeshData{std::move(m)}, btBvhTriangleMeshShape(mesh.get(), true) {}
};

} // namespace

const FieldTable& BoxCollider::fields() const {
    // Built on the first call and then shared by all box colliders. The qualified
    // Collider::fields() bypasses virtual dispatch; a plain fields() call would re-enter this
    // function while the table is still being initialised.
    static const auto table =
        FieldTable::of<BoxCollider>({field("size", &BoxCollider::size, &BoxCollider::setSize)}, &Collider::fields());
    return table;
}

const FieldTable& SphereCollider::fields() const {
    static const auto table = FieldTable::of<SphereCollider>(
        {field("radius", &SphereCollider::radius, &SphereCollider::setRadius)}, &Collider::fields());
    return table;
}

const FieldTable& CapsuleCollider::fields() const {
    static const auto table = FieldTable::of<CapsuleCollider>(
        {
            field("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius),
            field("height", &CapsuleCollider::height, &CapsuleCollider::setHeight),
            field("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection),
        },
        &Collider::fields());
    return table;
}

const FieldTable& MeshCollider::fields() const {
    static const auto table = FieldTable::of<MeshCollider>(
        {
            field("mesh", &MeshCollider::mesh, &MeshCollider::setMesh),
            field("convex", &MeshCollider::convex, &MeshCollider::setConvex),
        },
        &Collider::fields());
    return table;
}

// Stores any value unchecked; makeShape decides whether it can collide. The new size must be in
// place before shapeChanged runs.
void BoxCollider::setSize(const Vector3& size) {
    size_ = size;
    shapeChanged();
}

// Size (2, 1, 1) at scale (1, -3, 1) gives half extents (1, 1.5, 0.5): the sign of a mirrored axis
// is dropped.
std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const Vector3& scale) const {
    const Vector3 half = Vector3::scale(size_, scale) * 0.5f;
    const Vector3 h(std::fabs(half.x), std::fabs(half.y), std::fabs(half.z));
    // The half extents are doubled because kMinSize limits the full thickness.
    if (!usable(h.x * 2) || !usable(h.y * 2) || !usable(h.z * 2)) {
        Log::warn("Physics: box collider on '", nameOf(*this), "' has size (", size_.x, ", ", size_.y, ", ", size_.z,
                  ") at scale (", scale.x, ", ", scale.y, ", ", scale.z, "); it takes no part until it has a size");
        return nullptr;
    }
    // btBoxShape takes half extents. With the margin set below, a 1 m cube gets 0.04, while a
    // plate 0.02 thick has a smallest half extent of 0.01 and gets 0.005.
    auto shape = std::make_unique<btBoxShape>(toBt(h));
    // Bullet's margin sits inside a box, but a thin plate must keep some thickness of its own.
    shape->setMargin(std::min(0.04f, std::min({h.x, h.y, h.z}) * 0.5f));
    return shape;
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// Radius 0.5 at scale (1, -3, 2) gives 1.5. A zero or negative radius fails the size test and
// yields null.
std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const Vector3& scale) const {
    const float r = radius_ * largest(scale);
    if (!usable(r)) {
        Log::warn("Physics: sphere collider on '", nameOf(*this), "' has radius ", radius_,
                  "; it takes no part until it has a size");
        return nullptr;
    }
    return std::make_unique<btSphereShape>(r);
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}
void CapsuleCollider::setDirection(Direction direction) {
    direction_ = direction;
    shapeChanged();
}

// The radius follows the larger of the two scales across the axis, the height the scale along it.
// Radius 0.5 and height 2 along Y at scale (1, 2, 3) give r = 1.5, h = 4 and a straight part of 1.
std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const Vector3& scale) const {
    const int axis = int(direction_);
    float across = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, std::fabs(scale[i]));
    }
    const float r = radius_ * across;
    const float h = height_ * std::fabs(scale[axis]);
    // The height only has to be finite, since one too short for its caps still leaves a sphere of
    // radius r.
    if (!usable(r) || !std::isfinite(h)) {
        Log::warn("Physics: capsule collider on '", nameOf(*this), "' has radius ", radius_, " and height ", height_,
                  "; it takes no part until it has a size");
        return nullptr;
    }
    // Bullet's capsule height is the distance between the cap centres, so both caps come off the
    // total; the floor of zero keeps a short capsule from getting a negative length.
    const float straight = std::max(0.0f, h - 2 * r);
    switch (direction_) {
    case Direction::X: return std::make_unique<btCapsuleShapeX>(r, straight);
    case Direction::Y: return std::make_unique<btCapsuleShape>(r, straight);
    case Direction::Z: return std::make_unique<btCapsuleShapeZ>(r, straight);
    }
    return nullptr;
}

void MeshCollider::setMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    shapeChanged();
}
void MeshCollider::setConvex(bool convex) {
    convex_ = convex;
    shapeChanged();
}

// Uses every vertex, whether or not a triangle refers to it. Fewer than four points cannot enclose
// a volume, and that case returns null without a warning.
std::unique_ptr<btCollisionShape> MeshCollider::makeHull(const Vector3& scale) const {
    if (!mesh_ || mesh_->vertices.size() < 4) return nullptr;
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : mesh_->vertices) hull->addPoint(toBt(Vector3::scale(v, scale)), false);
    // Bullet grows a hull by its margin on every side; keep that to a centimetre so bodies rest where drawn.
    hull->setMargin(0.01f);
    // Needed because addPoint was told not to update the bounds for each point. It comes after
    // setMargin since the bounds include the margin.
    hull->recalcLocalAabb();
    // Drops the points that are not corners of the hull, leaving fewer to search in each collision
    // query.
    hull->optimizeConvexHull();
    return hull;
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vector3& scale) const {
    // Integer division ignores an incomplete last triangle: 7 indices make 2 triangles.
    const size_t triangles = mesh_ ? mesh_->indices.size() / 3 : 0;
    if (triangles == 0) {
        Log::warn("Physics: mesh collider on '", nameOf(*this), "' has no triangles; it takes no part");
        return nullptr;
    }
    // All indices are checked before any is used, because scaled below reads the vertices without
    // a bounds check. A convex collider has to pass this too.
    for (uint32_t index : mesh_->indices) {
        if (index >= mesh_->vertices.size()) {
            Log::warn("Physics: mesh collider on '", nameOf(*this), "' has index ", index, " past its ",
                      mesh_->vertices.size(), " vertices; it takes no part");
            return nullptr;
        }
    }
    auto scaled = [&](uint32_t i) { return toBt(Vector3::scale(mesh_->vertices[i], scale)); };
    if (convex_) return makeHull(scale);
    auto data = std::make_unique<btTriangleMesh>();
    for (size_t t = 0; t < triangles; ++t) {
        // The false skips Bullet's search for duplicate vertices, so each triangle simply stores
        // its own three corners.
        data->addTriangle(scaled(mesh_->indices[t * 3]), scaled(mesh_->indices[t * 3 + 1]),
                          scaled(mesh_->indices[t * 3 + 2]), false);
    }
    return std::make_unique<OwningMeshShape>(std::move(data));
}

} // namespace engine
