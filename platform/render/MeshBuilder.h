#pragma once
// Meshes built in code: the shapes levels, bikes and effects are made of.
// Every shape is centred on its local origin unless its comment says otherwise.
#include "platform/render/MeshData.h"

#include <string>

namespace engine {

class MeshBuilder {
public:
    /// Box of the given size (metres), flat normals.
    static MeshData box(const Vector3& size = Vector3::one());
    /// Flat grid in the x-z plane facing +y, `width` along x and `depth` along z.
    static MeshData plane(float width, float depth, int segmentsX = 1, int segmentsZ = 1);
    /// Quad in the x-y plane facing -z (towards a camera looking along +z): decals, billboards.
    static MeshData quad(float width = 1, float height = 1);
    /// UV sphere.
    static MeshData sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    /// Cylinder along y with caps (or an open tube without them).
    static MeshData cylinder(float radius = 0.5f, float height = 2, int segments = 24, bool caps = true);
    /// Capsule along y; `height` is the full length including both half-spheres.
    static MeshData capsule(float radius = 0.5f, float height = 2, int segments = 24, int rings = 8);
    /// Ring around the y axis: `majorRadius` to the tube centre, `minorRadius` of the tube.
    static MeshData torus(float majorRadius = 1, float minorRadius = 0.25f, int majorSegments = 32,
                          int minorSegments = 12);
    /// A closed outline in the x-y plane (counter-clockwise, metres) pulled `depth` along z,
    /// centred on z = 0, with both ends capped. Concave outlines (ramps, bumpy tracks) work;
    /// `error` is set and the result empty for fewer than three points or a self-crossing outline.
    static MeshData extrude(const std::vector<Vector2>& outline, float depth, std::string* error = nullptr);

    /// Triangulates a simple polygon (counter-clockwise) by ear clipping; empty when it cannot.
    static std::vector<uint32_t> triangulate(const std::vector<Vector2>& polygon);
};

} // namespace engine
