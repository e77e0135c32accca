#pragma once
// Vertex and index arrays of one mesh, as built in code. Front faces wind
// clockwise seen from outside (so cross(b - a, c - a) points out of the face).
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

struct CoarserMesh;

struct MeshData {
    std::vector<Vector3> positions;  // metres, object space
    std::vector<Vector3> normals;    // unit length, one per position
    std::vector<Vector2> uvs;        // one per position
    std::vector<Color> colors;       // optional, one per position (empty: white)
    std::vector<uint32_t> indices;   // three per triangle
    /// Optional stand-ins with fewer triangles, finest first, for when the shape is small on
    /// screen (the builders of round shapes make them). Editing the arrays above by hand
    /// leaves them describing the old shape: clear them then.
    std::vector<CoarserMesh> coarser;

    /// Number of vertices.
    size_t vertexCount() const { return positions.size(); }
    /// Number of triangles.
    size_t triangleCount() const { return indices.size() / 3; }
    /// Axis-aligned box around every position (zero box when empty).
    Bounds bounds() const;
    /// Appends another mesh, moved by `offset` (merging static level pieces into one draw). The
    /// stand-ins of neither part fit the whole, so the result has none.
    void append(const MeshData& other, const Vector3& offset = Vector3::zero());
    /// Empty string when sizes and indices are consistent, else what is wrong.
    const char* validate() const;
};

/// A coarser version of a shape and how far it strays from the true surface.
struct CoarserMesh {
    MeshData data;
    float error = 0;  // metres: no point of the coarse surface is further than this from the true one
};

} // namespace engine
