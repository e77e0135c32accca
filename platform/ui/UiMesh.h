#pragma once
// The geometry of one widget before it is drawn: vertices in the widget's own
// coordinates (canvas units, origin at its pivot, +y up) and triangles.
// Mesh effects read and rewrite it (see MeshEffect).
#include "platform/math/Color32.h"
#include "platform/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace engine {

struct UiVertex {
    Vector2 position;  // canvas units, relative to the widget's pivot, +y up
    Color32 color;
    Vector2 uv;        // texture coordinates, 0..1, v = 0 at the top of the picture
};

class UiMesh {
public:
    /// Drops every vertex and triangle.
    void clear();
    /// Number of vertices.
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    /// Vertex `index` (0 <= index < vertexCount()).
    const UiVertex& vertex(int index) const { return vertices_[static_cast<size_t>(index)]; }
    /// Replaces vertex `index`.
    void setVertex(int index, const UiVertex& vertex) { vertices_[static_cast<size_t>(index)] = vertex; }
    /// Appends a vertex and returns its index.
    uint32_t addVertex(const UiVertex& vertex);
    /// Appends a triangle of three vertex indices.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c);
    /// Appends a quad from four corners in order (bottom-left, top-left, top-right, bottom-right).
    void addQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br);
    /// Vertex indices, three per triangle.
    const std::vector<uint32_t>& indices() const { return indices_; }
    /// The vertices of every triangle corner in order (three a triangle).
    std::vector<UiVertex> triangleVertices() const;
    /// Every vertex in order.
    const std::vector<UiVertex>& vertices() const { return vertices_; }

private:
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
};

} // namespace engine
