/*
 * Appends simple solids and height surfaces to a mesh the caller owns, so many calls can share one
 * mesh. Boxes, blobs and cylinders start as MeshBuilder shapes and are copied in by appendPart,
 * which turns, moves and shades them; cones, beams and height bands place their own vertices and
 * let triangle settle the winding. Indices count from the vertices already in the mesh. Blobs also
 * draw from the caller's random stream, so the order of calls shapes the result.
 */
#include "content/levels/SceneryShapes.h"

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

namespace {
using engine::Color;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

constexpr float kDegrees = 3.14159265f / 180.0f;
constexpr int kRoundSegments = 8;  // sides of cones, cylinders and blobs: the backdrop is seen from afar
constexpr int kBlobRings = 5;

// The four arrays grow together and must stay equally long, since one index addresses them all.
// The normal may come in at any length but zero.
uint32_t vertex(MeshData& mesh, const Vector3& p, const Vector3& n, const Color& c) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n.normalized());
    mesh.uvs.push_back(Vector2{p.x, p.z});
    mesh.colors.push_back(c);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Winds the triangle so its front faces the way its normals point.
void triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = mesh.positions[a];
    const Vector3 face = Vector3::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // A negative dot product means the face looks away from its normals, and swapping two corners
    // turns it round. Callers can therefore list corners in either direction.
    if (Vector3::dot(face, mesh.normals[a] + mesh.normals[b] + mesh.normals[c]) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Turns about +y and keeps the length, so unit normals stay unit: at yaw 90, (1, 0, 0) becomes (0,
// 0, -1).
Vector3 yawed(const Vector3& v, float yaw) {
    const float c = std::cos(yaw * kDegrees), s = std::sin(yaw * kDegrees);
    return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// Appends a built shape, turned and moved, in one colour (a little darker towards its foot).
void appendPart(MeshData& into, const MeshData& part, const Vector3& offset, float yaw, const Color& colour) {
    // Taken before anything is added: with 100 vertices already there, the part's index 3 becomes
    // 103.
    const auto first = static_cast<uint32_t>(into.positions.size());
    const engine::Bounds bounds = part.bounds();
    // The floor on the height keeps a flat part from dividing by zero in the shade.
    const float low = bounds.min().y, tall = std::max(bounds.size().y, 0.001f);
    for (size_t i = 0; i < part.positions.size(); ++i) {
        // Runs from 0.8 at the lowest vertex to 1 at the highest, 0.9 halfway. It uses the part's
        // own y, which the turn leaves alone.
        const float shade = 0.8f + 0.2f * (part.positions[i].y - low) / tall;
        into.positions.push_back(yawed(part.positions[i], yaw) + offset);
        into.normals.push_back(yawed(part.normals[i], yaw));
        into.uvs.push_back(part.uvs[i]);
        into.colors.push_back({colour.r * shade, colour.g * shade, colour.b * shade, colour.a});
    }
    for (uint32_t index : part.indices) into.indices.push_back(first + index);
}
} // namespace

float SceneryRandom::next() {
    // xorshift32: tiny, and the same on every machine.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is (2^24 - 1) /
    // 2^24. Converting all 32 bits could round up to 1.
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
}

void SceneryShapes::box(MeshData& into, const Vector3& foot, const Vector3& size, float yaw, const Color& colour) {
    appendPart(into, engine::MeshBuilder::box(size), foot + Vector3{0, size.y * 0.5f, 0}, yaw, colour);
}

void SceneryShapes::blob(MeshData& into, const Vector3& centre, const Vector3& radii, float lumpiness,
                         const Color& colour, SceneryRandom& random) {
    MeshData ball = engine::MeshBuilder::sphere(1, kRoundSegments, kBlobRings);
    // First of two draws from the stream, the second being the yaw below. Adding or reordering
    // draws changes everything made later from the same stream.
    const float phase = random.range(0, 2 * 3.14159265f);
    // Push each vertex in or out by where it is, so vertices that share a place (the seam, the poles) move alike.
    for (size_t i = 0; i < ball.positions.size(); ++i) {
        const Vector3 p = ball.positions[i];
        // The weights 0.5, 0.3 and 0.2 add up to 1, so the factor stays within 1 ± lumpiness: 0.2
        // gives 0.8 to 1.2.
        const float bump = 1 + lumpiness * (std::sin(p.x * 5.1f + phase) * 0.5f + std::sin(p.y * 4.3f + phase * 2) * 0.3f +
                                            std::cos(p.z * 6.7f - phase) * 0.2f);
        ball.positions[i] = Vector3{p.x * radii.x, p.y * radii.y, p.z * radii.z} * bump;
        // The normal of the smooth ellipsoid, leaving the bumps out. Dividing by the radii, not
        // multiplying, keeps it square to a stretched surface; no radius may be 0.
        ball.normals[i] = Vector3{p.x / radii.x, p.y / radii.y, p.z / radii.z}.normalized();
    }
    ball.coarser.clear();
    appendPart(into, ball, centre, random.range(0, 360), colour);
}

void SceneryShapes::cone(MeshData& into, const Vector3& foot, float radius, float height, const Color& colour) {
    const uint32_t tip = vertex(into, foot + Vector3{0, height, 0}, {0, 1, 0}, colour);
    const Color dark{colour.r * 0.75f, colour.g * 0.75f, colour.b * 0.75f, colour.a};
    // How far the side's normal tilts up: radius 2 and height 4 give 0.5. The height must not be
    // 0.
    const float slope = radius / height;
    uint32_t ring[kRoundSegments + 1];
    // One vertex more than there are sides: the last repeats the first one's place, so the
    // triangles close the ring without wrapping the index. The foot gets no face.
    for (int i = 0; i <= kRoundSegments; ++i) {
        const float a = 360.0f * i / kRoundSegments * kDegrees;
        const Vector3 out{std::cos(a), 0, std::sin(a)};
        ring[i] = vertex(into, foot + out * radius, out + Vector3{0, slope, 0}, dark);
    }
    for (int i = 0; i < kRoundSegments; ++i) triangle(into, tip, ring[i], ring[i + 1]);
}

void SceneryShapes::cylinder(MeshData& into, const Vector3& foot, float radius, float height, const Color& colour) {
    MeshData part = engine::MeshBuilder::cylinder(radius, height, kRoundSegments, false);
    part.coarser.clear();
    appendPart(into, part, foot + Vector3{0, height * 0.5f, 0}, 0, colour);
}

void SceneryShapes::beam(MeshData& into, const Vector3& a, const Vector3& b, float thickness, const Color& colour) {
    const Vector3 along = b - a;
    const float length = along.magnitude();
    // Ends this close give no usable direction, and dividing by the length could fail, so nothing
    // is drawn.
    if (length < 1e-4f) return;
    const Vector3 dir = along / length;
    // Two axes across the beam.
    const Vector3 helper = std::fabs(dir.y) < 0.9f ? Vector3{0, 1, 0} : Vector3{1, 0, 0};
    // The helper must not run along the beam, or this cross product would vanish; that is why a
    // steep beam uses x instead of y.
    const Vector3 u = Vector3::cross(dir, helper).normalized() * (thickness * 0.5f);
    const Vector3 v = Vector3::cross(dir, u).normalized() * (thickness * 0.5f);
    const Vector3 corners[4] = {u + v, u - v, -u - v, -u + v};
    for (int i = 0; i < 4; ++i) {
        const Vector3 c0 = corners[i], c1 = corners[(i + 1) % 4];
        // Adding neighbouring corners cancels one axis: (u + v) + (u - v) = 2u, straight out of
        // that side. Vertices are not shared between sides, so the edges look sharp.
        const Vector3 n = (c0 + c1).normalized();
        const uint32_t p0 = vertex(into, a + c0, n, colour), p1 = vertex(into, a + c1, n, colour);
        const uint32_t p2 = vertex(into, b + c1, n, colour), p3 = vertex(into, b + c0, n, colour);
        triangle(into, p0, p1, p2);
        triangle(into, p0, p2, p3);
    }
}

void SceneryShapes::heightBand(MeshData& into, float x0, float x1, float z0, float z1, float cell,
                               const std::function<float(float, float)>& height,
                               const std::function<Color(float, float, float)>& colour) {
    // Rounds up, so cells are never wider than asked: 10 m in cells of 4 gives 3 columns of 3.33
    // m. The cell size must be above 0.
    const int nx = std::max(1, static_cast<int>(std::ceil((x1 - x0) / cell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((z1 - z0) / cell)));
    const float dx = (x1 - x0) / nx, dz = (z1 - z0) / nz;
    const auto first = static_cast<uint32_t>(into.positions.size());
    for (int j = 0; j <= nz; ++j) {
        for (int i = 0; i <= nx; ++i) {
            const float x = x0 + i * dx, z = z0 + j * dz;
            const float y = height(x, z);
            // The normal from the slopes either way.
            const float sx = height(x + dx * 0.5f, z) - height(x - dx * 0.5f, z);
            // At the rim these samples fall half a cell outside the band, so height must give
            // sensible values there too.
            const float sz = height(x, z + dz * 0.5f) - height(x, z - dz * 0.5f);
            vertex(into, {x, y, z}, Vector3{-sx / dx, 1, -sz / dz}, colour(x, z, y));
        }
    }
    // Vertices lie row by row, nx + 1 to a row: with nx = 3, at(1, 2) is first + 9.
    const auto at = [&](int i, int j) { return first + static_cast<uint32_t>(j * (nx + 1) + i); };
    for (int j = 0; j < nz; ++j) {
        for (int i = 0; i < nx; ++i) {
            triangle(into, at(i, j), at(i + 1, j), at(i + 1, j + 1));
            triangle(into, at(i, j), at(i + 1, j + 1), at(i, j + 1));
        }
    }
}

} // namespace content
