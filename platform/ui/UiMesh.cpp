/*
 * Stores widget geometry as a vertex list plus triangle indices; indices are not range-checked, so
 * callers must pass ones that addVertex returned since the last clear.
 */
#include "platform/ui/UiMesh.h"

namespace engine {

void UiMesh::clear() {
    vertices_.clear();
    indices_.clear();
}

uint32_t UiMesh::addVertex(const UiVertex& vertex) {
    vertices_.push_back(vertex);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void UiMesh::addTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void UiMesh::addQuad(const UiVertex& bl, const UiVertex& tl, const UiVertex& tr, const UiVertex& br) {
    const uint32_t first = addVertex(bl);
    addVertex(tl);
    addVertex(tr);
    addVertex(br);
    // The two triangles share the diagonal from bottom-left to top-right, and both run clockwise
    // with +y up.
    addTriangle(first, first + 1, first + 2);
    addTriangle(first + 2, first + 3, first);
}

std::vector<UiVertex> UiMesh::triangleVertices() const {
    std::vector<UiVertex> out;
    out.reserve(indices_.size());
    for (uint32_t index : indices_) out.push_back(vertices_[index]);
    return out;
}

} // namespace engine
