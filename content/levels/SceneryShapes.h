#pragma once
// The shapes the backdrop is made of, appended into one vertex-coloured mesh:
// boxes, lumpy blobs (boulders, tree crowns), cones, cylinders and height
// bands (hills, mountains, plains). World metres; yaw in degrees about +y.
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshData.h"

#include <cstdint>
#include <functional>

namespace content {

/// A small seeded stream: the same seed gives the same backdrop on every machine.
class SceneryRandom {
public:
    explicit SceneryRandom(uint32_t seed) : state_(seed * 2654435761u + 0x9e3779b9u) {}
    /// In [0, 1).
    float next();
    /// In [lo, hi).
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    uint32_t state_;
};

class SceneryShapes {
public:
    /// A box standing on `foot` (the centre of its bottom face).
    static void box(engine::MeshData& into, const engine::Vector3& foot, const engine::Vector3& size, float yaw,
                    const engine::Color& colour);
    /// A low-poly ball of `radii` around `centre`, its surface pushed in and out by up to `lumpiness` (0..1).
    static void blob(engine::MeshData& into, const engine::Vector3& centre, const engine::Vector3& radii,
                     float lumpiness, const engine::Color& colour, SceneryRandom& random);
    /// A cone standing on `foot`.
    static void cone(engine::MeshData& into, const engine::Vector3& foot, float radius, float height,
                     const engine::Color& colour);
    /// An upright cylinder standing on `foot`.
    static void cylinder(engine::MeshData& into, const engine::Vector3& foot, float radius, float height,
                         const engine::Color& colour);
    /// A beam between two points, `thickness` square (crane lattices, cables, masts).
    static void beam(engine::MeshData& into, const engine::Vector3& a, const engine::Vector3& b, float thickness,
                     const engine::Color& colour);

    /// A surface over x in [x0, x1], z in [z0, z1] in cells of about `cell` metres, its top at
    /// height(x, z) and coloured by colour(x, z, y); smooth normals.
    static void heightBand(engine::MeshData& into, float x0, float x1, float z0, float z1, float cell,
                           const std::function<float(float, float)>& height,
                           const std::function<engine::Color(float, float, float)>& colour);
};

} // namespace content
