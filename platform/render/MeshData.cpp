/*
 * Measures, joins and checks mesh arrays: append() keeps the per-vertex arrays parallel as it adds
 * a part, and validate() tests those sizes and the index range, for a mesh and its coarser
 * versions alike.
 */
#include "platform/render/MeshData.h"

namespace engine {

Bounds MeshData::bounds() const {
    if (positions.empty()) return {};
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    Vector3 low = positions[0], high = positions[0];
    for (const Vector3& p : positions) {
        low = Vector3::min(low, p);
        high = Vector3::max(high, p);
    }
    return Bounds::fromMinMax(low, high);
}

void MeshData::append(const MeshData& other, const Vector3& offset) {
    coarser.clear();
    // Taken before positions grows: index 0 of the added part becomes this value.
    const auto base = static_cast<uint32_t>(positions.size());
    for (const Vector3& p : other.positions) positions.push_back(p + offset);
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    if (!colors.empty() || !other.colors.empty()) {
        // positions already holds both parts, so the difference is the old vertex count. Adding 3
        // coloured vertices to 4 uncoloured ones first makes 4 whites, then appends the 3 colours.
        colors.resize(positions.size() - other.positions.size(), Color::white());
        if (other.colors.empty()) colors.resize(positions.size(), Color::white());
        else colors.insert(colors.end(), other.colors.begin(), other.colors.end());
    }
    for (uint32_t i : other.indices) indices.push_back(base + i);
}

const char* MeshData::validate() const {
    if (normals.size() != positions.size()) return "normal count differs from vertex count";
    if (uvs.size() != positions.size()) return "uv count differs from vertex count";
    if (!colors.empty() && colors.size() != positions.size()) return "colour count differs from vertex count";
    if (indices.size() % 3 != 0) return "index count is not a multiple of 3";
    for (uint32_t i : indices) {
        if (i >= positions.size()) return "index past the last vertex";
    }
    for (const CoarserMesh& c : coarser) {
        if (const char* problem = c.data.validate(); *problem) return problem;
        // Written as a negation so that NaN, which fails the comparison, is caught too.
        if (!(c.error >= 0)) return "a coarser version has a negative or undefined error";
    }
    return "";
}

} // namespace engine
