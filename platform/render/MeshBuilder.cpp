/*
 * Builds vertex and index data for boxes, planes, round shapes and extruded outlines. Round shapes
 * are profiles that addLathe revolves around the y axis, and addCoarser then rebuilds them with
 * fewer segments, noting an error for each version. Vertices have to be added before the triangles
 * that use them, because addTriangle reads their positions and normals to choose the winding. A
 * builder therefore has to get its normals right, while the turning sense of its corners does not
 * matter.
 */
#include "platform/render/MeshBuilder.h"

#include "platform/math/Mathf.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kPi = 3.14159265359f;
constexpr float kDegenerateArea = 1e-12f;  // squared, metres^4: pole triangles of a sphere

// The three arrays grow together, so the returned index is valid in each of them.
uint32_t addVertex(MeshData& mesh, const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh.positions.push_back(p);
    mesh.normals.push_back(n.normalized());
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

// Emits a triangle wound so it faces the way its vertex normals point; the
// builders then never have to get each shape's index order right by hand.
void addTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    const Vector3& pa = mesh.positions[a];
    const Vector3 face = Vector3::cross(mesh.positions[b] - pa, mesh.positions[c] - pa);
    // The cross product is twice the area long, so this drops triangles under about 5e-7 square
    // metres. At a sphere's pole a whole row shares one point, and one triangle of each quad there
    // collapses.
    if (face.sqrMagnitude() < kDegenerateArea) return;
    const Vector3 normal = mesh.normals[a] + mesh.normals[b] + mesh.normals[c];
    // Swapping two corners reverses the cross product, and with it the side the triangle faces.
    if (Vector3::dot(face, normal) < 0) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// The corners must follow one another around the quad, in either direction, since it is split
// along the diagonal a-c.
void addQuad(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(mesh, a, b, c);
    addTriangle(mesh, a, c, d);
}

struct ProfilePoint {
    float radius;  // metres from the y axis
    float y;       // metres
    float normalRadial;
    float normalY;
};

// Revolves a profile around the y axis: spheres, cylinders, capsules and tori.
void addLathe(MeshData& mesh, const std::vector<ProfilePoint>& profile, int segments) {
    const auto base = static_cast<uint32_t>(mesh.positions.size());
    // The profile needs at least two points, as the v coordinate below divides by rows - 1.
    const auto rows = static_cast<uint32_t>(profile.size());
    // The extra column lies on the first one in space but carries u = 1 instead of 0, so a texture
    // does not run backwards across the last segment.
    const auto cols = static_cast<uint32_t>(segments) + 1;
    for (uint32_t i = 0; i < rows; ++i) {
        const ProfilePoint& p = profile[i];
        for (uint32_t j = 0; j < cols; ++j) {
            const float angle = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
            const float c = std::cos(angle);
            const float s = std::sin(angle);
            addVertex(mesh, {p.radius * c, p.y, p.radius * s}, {p.normalRadial * c, p.normalY, p.normalRadial * s},
                      {static_cast<float>(j) / static_cast<float>(segments),
                       static_cast<float>(i) / static_cast<float>(rows - 1)});
        }
    }
    for (uint32_t i = 0; i + 1 < rows; ++i) {
        for (uint32_t j = 0; j + 1 < cols; ++j) {
            // Adding cols moves one row on in the same column. With 8 segments cols is 9, so for
            // base 0, row 1, column 2 the quad is 11, 12, 21, 20.
            const uint32_t v = base + i * cols + j;
            addQuad(mesh, v, v + 1, v + cols + 1, v + cols);
        }
    }
}

// A fan around a centre vertex. The rim gets vertices of its own, because a cap's normal points
// along y while the wall's points outwards.
void addDisc(MeshData& mesh, float radius, float y, float normalY, int segments) {
    const uint32_t centre = addVertex(mesh, {0, y, 0}, {0, normalY, 0}, {0.5f, 0.5f});
    const auto first = static_cast<uint32_t>(mesh.positions.size());
    // The rim's first point is repeated at the end, so first + j + 1 below needs no wrap for the
    // last triangle.
    for (int j = 0; j <= segments; ++j) {
        const float angle = kTwoPi * static_cast<float>(j) / static_cast<float>(segments);
        addVertex(mesh, {radius * std::cos(angle), y, radius * std::sin(angle)}, {0, normalY, 0},
                  {0.5f + 0.5f * std::cos(angle), 0.5f + 0.5f * std::sin(angle)});
    }
    for (int j = 0; j < segments; ++j) addTriangle(mesh, centre, first + j, first + j + 1);
}

// Half circle of radius r around (0, centreY), from `fromAngle` to `toAngle` (radians, 0 = +y).
void appendArc(std::vector<ProfilePoint>& profile, float r, float centreY, float fromAngle, float toAngle, int steps) {
    // Both ends are included, so an arc of `steps` steps adds steps + 1 points.
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + (toAngle - fromAngle) * static_cast<float>(i) / static_cast<float>(steps);
        // The sine and cosine are also the unit normal, as an arc's normal points straight away
        // from its centre.
        profile.push_back({r * std::sin(a), centreY + r * std::cos(a), std::sin(a), std::cos(a)});
    }
}

// Shoelace sum, positive for a counterclockwise polygon: the unit square from (0, 0) through (1,
// 0), (1, 1) and (0, 1) adds up to 2 and gives 1.
float signedArea(const std::vector<Vector2>& polygon) {
    float area = 0;
    for (size_t i = 0, n = polygon.size(); i < n; ++i) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Positive when the path o, a, b turns left, negative when it turns right, zero when the points
// are in line.
float cross2(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Each segment must have its ends strictly on opposite sides of the other, so segments that only
// touch, or lie along one line, do not count as crossing.
bool segmentsCross(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& d) {
    const float d1 = cross2(c, d, a), d2 = cross2(c, d, b), d3 = cross2(a, b, c), d4 = cross2(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Any two edges that are not neighbours crossing each other.
bool selfIntersects(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        // Starting two edges on skips the neighbour, which shares a point with edge i, and visits
        // each pair once.
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // they share the first point
            if (segmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return true;
        }
    }
    return false;
}

constexpr float kMinOutlineArea = 1e-6f;  // square metres

// Expects a counterclockwise triangle. Points on its border count as inside, which stops
// triangulate from cutting an ear whose new edge would run through another vertex.
bool insideTriangle(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& c) {
    return cross2(a, b, p) >= 0 && cross2(b, c, p) >= 0 && cross2(c, a, p) >= 0;
}

// Round shapes bring up to this many coarser versions, each with about half the segments.
constexpr int kCoarserLevels = 2;

// A count already under its least is kept rather than raised: halved(32, 8) is 16, halved(12, 8)
// is 8 and halved(6, 8) stays 6.
int halved(int count, int least) { return std::max(std::min(count, least), count / 2); }

// Appends versions of a shape with about half the segments of the last, both ways (`a`
// around, `b` along, each no lower than its least), for as long as halving still changes
// something; `build(a, b)` makes one with its error.
template <typename Build>
void addCoarser(MeshData& mesh, int a, int leastA, int b, int leastB, Build build) {
    // A sphere of 24 segments and 16 rings, with leasts of 8 and 4, gets versions of 12 by 8 and
    // then 8 by 4.
    for (int level = 0; level < kCoarserLevels; ++level) {
        const int coarserA = halved(a, leastA), coarserB = halved(b, leastB);
        if (coarserA == a && coarserB == b) break;
        a = coarserA;
        b = coarserB;
        // Finest first: Mesh::forError stops at the first version whose error is too large, so the
        // errors must not shrink along the list.
        mesh.coarser.push_back(build(a, b));
    }
}

// How far a flat facet strays from a sphere of `radius` when it spans `halfAngleA` and
// `halfAngleB` (radians) from its centre to its edges: its centre sits below the surface.
float facetError(float radius, float halfAngleA, float halfAngleB) {
    // With radius 1 and 8 segments, halfAngleA is pi / 8 and the result 1 - 0.924, about 0.076.
    // The absolute value keeps the error from going negative with the radius.
    return std::fabs(radius) * (1 - std::cos(halfAngleA) * std::cos(halfAngleB));
}

MeshData sphereSurface(float radius, int segments, int rings) {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    // Runs from the top pole at angle 0 to the bottom pole at pi.
    appendArc(profile, radius, 0, 0, kPi, rings);
    addLathe(mesh, profile, segments);
    return mesh;
}

MeshData cylinderSurface(float radius, float height, int segments, bool caps) {
    MeshData mesh;
    const float h = height * 0.5f;
    // Two rows are enough, since the wall is straight along y; both carry the same outward normal.
    addLathe(mesh, {{radius, h, 1, 0}, {radius, -h, 1, 0}}, segments);
    if (caps) {
        addDisc(mesh, radius, h, 1, segments);
        addDisc(mesh, radius, -h, -1, segments);
    }
    return mesh;
}

MeshData capsuleSurface(float radius, float height, int segments, int rings) {
    MeshData mesh;
    // The height includes the caps: height 2 and radius 0.5 put the arc centres at y = 0.5 and
    // -0.5. A height under twice the radius gives 0, and the shape becomes a sphere.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    appendArc(profile, radius, straight, 0, kPi * 0.5f, rings);
    // Both arcs hold a row at the equator angle, and the quads between those two rows form the
    // straight wall. When straight is 0 the rows coincide and addTriangle drops these quads.
    appendArc(profile, radius, -straight, kPi * 0.5f, kPi, rings);
    addLathe(mesh, profile, segments);
    return mesh;
}

MeshData torusSurface(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    MeshData mesh;
    std::vector<ProfilePoint> profile;
    // The last point repeats the first, which closes the tube and gives the texture its own v = 1
    // edge.
    for (int i = 0; i <= minorSegments; ++i) {
        const float a = kTwoPi * static_cast<float>(i) / static_cast<float>(minorSegments);
        profile.push_back({majorRadius + minorRadius * std::cos(a), minorRadius * std::sin(a), std::cos(a), std::sin(a)});
    }
    addLathe(mesh, profile, majorSegments);
    return mesh;
}

} // namespace

MeshData MeshBuilder::box(const Vector3& size) {
    MeshData mesh;
    const Vector3 h = size * 0.5f;
    // Each face: its normal and two in-plane axes.
    const Vector3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vector3 n = f[0];
        // For size (2, 4, 6) h is (1, 2, 3), so the +x face has its centre at (1, 0, 0), u = (0,
        // 0, 3) and v = (0, 2, 0). Each face adds four vertices of its own, which keeps the
        // normals flat at the edges.
        const Vector3 centre = Vector3::scale(n, h);
        const Vector3 u = Vector3::scale(f[1], h);
        const Vector3 v = Vector3::scale(f[2], h);
        const uint32_t a = addVertex(mesh, centre - u - v, n, {0, 0});
        const uint32_t b = addVertex(mesh, centre + u - v, n, {1, 0});
        const uint32_t c = addVertex(mesh, centre + u + v, n, {1, 1});
        const uint32_t d = addVertex(mesh, centre - u + v, n, {0, 1});
        addQuad(mesh, a, b, c, d);
    }
    return mesh;
}

MeshData MeshBuilder::plane(float width, float depth, int segmentsX, int segmentsZ) {
    MeshData mesh;
    // At least one segment each way, as the counts are divisors below.
    segmentsX = std::max(1, segmentsX);
    segmentsZ = std::max(1, segmentsZ);
    const auto cols = static_cast<uint32_t>(segmentsX) + 1;
    for (int iz = 0; iz <= segmentsZ; ++iz) {
        for (int ix = 0; ix <= segmentsX; ++ix) {
            const float u = static_cast<float>(ix) / static_cast<float>(segmentsX);
            const float v = static_cast<float>(iz) / static_cast<float>(segmentsZ);
            addVertex(mesh, {(u - 0.5f) * width, 0, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    for (uint32_t iz = 0; iz < static_cast<uint32_t>(segmentsZ); ++iz) {
        for (uint32_t ix = 0; ix < cols - 1; ++ix) {
            const uint32_t a = iz * cols + ix;
            addQuad(mesh, a, a + 1, a + cols + 1, a + cols);
        }
    }
    return mesh;
}

MeshData MeshBuilder::quad(float width, float height) {
    MeshData mesh;
    const float w = width * 0.5f;
    const float h = height * 0.5f;
    // The quad faces -z, so addTriangle winds it to be seen from that side.
    const Vector3 n{0, 0, -1};
    const uint32_t a = addVertex(mesh, {-w, -h, 0}, n, {0, 0});
    const uint32_t b = addVertex(mesh, {w, -h, 0}, n, {1, 0});
    const uint32_t c = addVertex(mesh, {w, h, 0}, n, {1, 1});
    const uint32_t d = addVertex(mesh, {-w, h, 0}, n, {0, 1});
    addQuad(mesh, a, b, c, d);
    return mesh;
}

MeshData MeshBuilder::sphere(float radius, int segments, int rings) {
    MeshData mesh = sphereSurface(radius, std::max(3, segments), std::max(2, rings));
    // Halving starts from the same raised counts the full mesh was built with; the raw arguments
    // could give a version that does not match it.
    addCoarser(mesh, std::max(3, segments), 8, std::max(2, rings), 4, [&](int s, int r) {
        // A facet spans half a segment each way around and half a ring up and down.
        return CoarserMesh{sphereSurface(radius, s, r), facetError(radius, kPi / s, kPi / (2 * r))};
    });
    return mesh;
}

MeshData MeshBuilder::cylinder(float radius, float height, int segments, bool caps) {
    MeshData mesh = cylinderSurface(radius, height, std::max(3, segments), caps);
    // The 1, 1 pair holds the second count still, so only the segments around decide when halving
    // stops.
    addCoarser(mesh, std::max(3, segments), 8, 1, 1, [&](int s, int) {
        return CoarserMesh{cylinderSurface(radius, height, s, caps), facetError(radius, kPi / s, 0)};
    });
    return mesh;
}

MeshData MeshBuilder::capsule(float radius, float height, int segments, int rings) {
    MeshData mesh = capsuleSurface(radius, height, std::max(3, segments), std::max(2, rings));
    // Here rings counts the steps of one cap, not from pole to pole, hence the lower least than a
    // sphere's.
    addCoarser(mesh, std::max(3, segments), 8, std::max(2, rings), 2, [&](int s, int r) {
        // Each cap's quarter arc has `r` steps.
        return CoarserMesh{capsuleSurface(radius, height, s, r), facetError(radius, kPi / s, kPi / (4 * r))};
    });
    return mesh;
}

MeshData MeshBuilder::torus(float majorRadius, float minorRadius, int majorSegments, int minorSegments) {
    MeshData mesh = torusSurface(majorRadius, minorRadius, std::max(3, majorSegments), std::max(3, minorSegments));
    addCoarser(mesh, std::max(3, majorSegments), 8, std::max(3, minorSegments), 4, [&](int major, int minor) {
        // The outer rim strays most around the ring; the tube's own section adds its share.
        const float error = facetError(std::fabs(majorRadius) + std::fabs(minorRadius), kPi / major, 0) +
                            facetError(minorRadius, kPi / minor, 0);
        return CoarserMesh{torusSurface(majorRadius, minorRadius, major, minor), error};
    });
    return mesh;
}

// Ear clipping: cuts off a convex corner whose triangle holds no other remaining vertex, until
// three are left. The polygon must run counterclockwise, or its convex corners read as reflex. A
// square 0, 1, 2, 3 gives 3, 0, 1 and then 1, 2, 3. Fewer than three points give an empty list.
std::vector<uint32_t> MeshBuilder::triangulate(const std::vector<Vector2>& polygon) {
    std::vector<uint32_t> out;
    std::vector<uint32_t> remaining(polygon.size());
    for (uint32_t i = 0; i < remaining.size(); ++i) remaining[i] = i;
    // Each pass clips one ear; a polygon that offers none is not simple.
    while (remaining.size() > 3) {
        bool clipped = false;
        const size_t n = remaining.size();
        for (size_t i = 0; i < n && !clipped; ++i) {
            // Adding n before subtracting keeps the unsigned index from wrapping at i = 0.
            const uint32_t ia = remaining[(i + n - 1) % n], ib = remaining[i], ic = remaining[(i + 1) % n];
            const Vector2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
            if (cross2(a, b, c) <= 0) continue;  // reflex or straight corner
            bool empty = true;
            for (uint32_t other : remaining) {
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(polygon[other], a, b, c)) { empty = false; break; }
            }
            if (!empty) continue;
            out.insert(out.end(), {ia, ib, ic});
            // The erase makes n and the later positions stale; setting clipped ends this pass, and
            // the next one measures again.
            remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Ears already found are dropped too, so a caller gets a full triangulation or nothing.
        if (!clipped) return {};
    }
    if (remaining.size() == 3) out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

MeshData MeshBuilder::extrude(const std::vector<Vector2>& outline, float depth, std::string* error) {
    // Callers may pass no error string; an empty mesh then is the only sign of failure.
    auto fail = [&](const char* why) {
        if (error) *error = why;
        return MeshData{};
    };
    if (outline.size() < 3) return fail("an extruded outline needs at least three points");
    std::vector<Vector2> ccw = outline;
    // Both tests are needed: a lopsided figure of eight still has a net area, and points along one
    // line have none without crossing.
    if (std::fabs(signedArea(ccw)) < kMinOutlineArea || selfIntersects(ccw))
        return fail("the extruded outline crosses itself or has no area");
    // triangulate and the wall normals below both rely on the counterclockwise order.
    if (signedArea(ccw) < 0) std::reverse(ccw.begin(), ccw.end());  // accept either turning sense
    const std::vector<uint32_t> cap = triangulate(ccw);
    if (cap.empty()) return fail("the extruded outline crosses itself or has no area");

    MeshData mesh;
    const float h = depth * 0.5f;
    // Both caps use the same index list; addTriangle turns the triangles of the -z cap round to
    // match its normal.
    for (float side : {-1.0f, 1.0f}) {
        const auto base = static_cast<uint32_t>(mesh.positions.size());
        for (const Vector2& p : ccw) addVertex(mesh, {p.x, p.y, side * h}, {0, 0, side}, {p.x, p.y});
        for (size_t t = 0; t < cap.size(); t += 3) addTriangle(mesh, base + cap[t], base + cap[t + 1], base + cap[t + 2]);
    }
    float along = 0;  // metres of outline walked, for a texture that runs along the track
    for (size_t i = 0, n = ccw.size(); i < n; ++i) {
        const Vector2& a = ccw[i];
        const Vector2& b = ccw[(i + 1) % n];
        const Vector2 d{b.x - a.x, b.y - a.y};
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // A repeated point gives an edge with no direction, and the normal would divide by zero.
        if (length <= 0) continue;
        // The outside lies to the right of a counterclockwise edge: a bottom edge with d = (2, 0)
        // gets the normal (0, -1, 0).
        const Vector3 normal{d.y / length, -d.x / length, 0};
        // Each wall has four vertices of its own, so corners stay sharp while u carries on from
        // the edge before.
        const uint32_t v0 = addVertex(mesh, {a.x, a.y, -h}, normal, {along, 0});
        const uint32_t v1 = addVertex(mesh, {b.x, b.y, -h}, normal, {along + length, 0});
        const uint32_t v2 = addVertex(mesh, {b.x, b.y, h}, normal, {along + length, depth});
        const uint32_t v3 = addVertex(mesh, {a.x, a.y, h}, normal, {along, depth});
        addQuad(mesh, v0, v1, v2, v3);
        along += length;
    }
    return mesh;
}

} // namespace engine
