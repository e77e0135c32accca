/*
 * Sweeps a track's height line across its width into two meshes, one for the riding surface and
 * one for the sides, bottom and open ends. The strips walk the points in order and join each new
 * pair of vertices to the last pair. Faces that meet at an edge do not share vertices, which keeps
 * the edge sharp. The line is expected to run towards +x: the upward normals and the directions of
 * the end faces depend on it.
 */
#include "content/levels/TrackMesh.h"

#include <cmath>
#include <utility>

namespace content {

namespace {
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

uint32_t vertex(MeshData& mesh, const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n.normalized());
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Winds each triangle to face the way its normals point.
void triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = mesh.positions[a];
    const Vector3 face = Vector3::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    const Vector3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    if (Vector3::dot(face, normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must go round the outline, in either direction, because the split runs from a to c.
// Crossed corners would give overlapping triangles.
void quad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    triangle(mesh, a, b, c);
    triangle(mesh, a, c, d);
}

// The upward normal of a direction along the line.
Vector3 upNormal(Vector2 d) {
    // A quarter turn to the left: (1, 0) gives straight up, (3, 4) gives (-0.8, 0.6). A direction
    // of length 0 would divide by zero, so neighbouring points must differ.
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    return {-d.y / length, d.x / length, 0};
}

Vector2 segment(const std::vector<Vector2>& p, size_t i) { return {p[i + 1].x - p[i].x, p[i + 1].y - p[i].y}; }

// Surface normal at each point: the mean of the segments on either side.
std::vector<Vector3> surfaceNormals(const std::vector<Vector2>& p, const TrackEnds& ends) {
    std::vector<Vector3> normals(p.size());
    for (size_t i = 0; i < p.size(); ++i) {
        Vector3 n = Vector3::zero();
        // The neighbour's segment stands in for the one missing at an end. Both pieces then
        // average the same two directions and get the same normal at the join; an open end uses
        // its single segment.
        if (i > 0) n = n + upNormal(segment(p, i - 1));
        else if (ends.before) n = n + upNormal(*ends.before);
        if (i + 1 < p.size()) n = n + upNormal(segment(p, i));
        else if (ends.after) n = n + upNormal(*ends.after);
        // Unit normals were added, so a long segment weighs no more than a short one. Flat
        // followed by a 45 degree climb gives a normal leaning back 22.5 degrees.
        normals[i] = n.normalized();
    }
    return normals;
}

void addSurface(MeshData& mesh, const std::vector<Vector2>& p, const std::vector<Vector3>& normals, float h,
                float tile) {
    uint32_t last[2] = {0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        // The texture follows x, not the distance along the slope, so a neighbour starting at the
        // same x carries on the pattern. With a tile of 4, x = 10 gives 2.5.
        const uint32_t a = vertex(mesh, {p[i].x, p[i].y, -h}, normals[i], {p[i].x / tile, -h / tile});
        const uint32_t b = vertex(mesh, {p[i].x, p[i].y, h}, normals[i], {p[i].x / tile, h / tile});
        // The first point has no earlier pair to join, so n points make n - 1 quads.
        if (i > 0) quad(mesh, last[0], a, b, last[1]);
        last[0] = a;
        last[1] = b;
    }
}

void addSides(MeshData& mesh, const std::vector<Vector2>& p, float thickness, float h, float tile) {
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 n{0, 0, side};
        uint32_t last[2] = {0, 0};
        for (size_t i = 0; i < p.size(); ++i) {
            // The underside follows the height line at a fixed depth, so a hill is not filled down
            // to a common level.
            const float bottom = p[i].y - thickness;
            const uint32_t top = vertex(mesh, {p[i].x, p[i].y, side * h}, n, {p[i].x / tile, p[i].y / tile});
            const uint32_t low = vertex(mesh, {p[i].x, bottom, side * h}, n, {p[i].x / tile, bottom / tile});
            if (i > 0) quad(mesh, last[0], top, low, last[1]);
            last[0] = top;
            last[1] = low;
        }
    }
}

void addBottom(MeshData& mesh, const std::vector<Vector2>& p, float thickness, float h, float tile) {
    // Straight down even under a slope; it also decides which way the triangles face.
    const Vector3 n{0, -1, 0};
    uint32_t last[2] = {0, 0};
    for (size_t i = 0; i < p.size(); ++i) {
        const float y = p[i].y - thickness;
        const uint32_t a = vertex(mesh, {p[i].x, y, -h}, n, {p[i].x / tile, -h / tile});
        const uint32_t b = vertex(mesh, {p[i].x, y, h}, n, {p[i].x / tile, h / tile});
        if (i > 0) quad(mesh, last[0], a, b, last[1]);
        last[0] = a;
        last[1] = b;
    }
}

void addEnd(MeshData& mesh, const Vector2& p, float facing, float thickness, float h, float tile) {
    const Vector3 n{facing, 0, 0};
    const float bottom = p.y - thickness;
    // C++ does not fix the order in which these arguments are evaluated. That is harmless here, as
    // each call returns the index of its own corner.
    quad(mesh, vertex(mesh, {p.x, p.y, -h}, n, {-h / tile, p.y / tile}),
         vertex(mesh, {p.x, p.y, h}, n, {h / tile, p.y / tile}),
         vertex(mesh, {p.x, bottom, h}, n, {h / tile, bottom / tile}),
         vertex(mesh, {p.x, bottom, -h}, n, {-h / tile, bottom / tile}));
}
} // namespace

TrackShape TrackMesh::build(const TrackProfile& profile, const TrackEnds& ends, float tileMetres) {
    TrackShape shape;
    const std::vector<Vector2>& p = profile.points;
    // One point has no segment and no direction, so both meshes stay empty.
    if (p.size() < 2) return shape;
    const float h = profile.width * 0.5f;
    addSurface(shape.surface, p, surfaceNormals(p, ends), h, tileMetres);
    addSides(shape.body, p, profile.thickness, h, tileMetres);
    addBottom(shape.body, p, profile.thickness, h, tileMetres);
    // Where a neighbour carries on there is no face, as it would be hidden inside the join.
    if (!ends.before) addEnd(shape.body, p.front(), -1, profile.thickness, h, tileMetres);
    if (!ends.after) addEnd(shape.body, p.back(), 1, profile.thickness, h, tileMetres);
    return shape;
}

} // namespace content
