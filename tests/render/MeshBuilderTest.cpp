/*
 * Builds meshes and measures them instead of comparing them with stored vertices: signed volume,
 * winding against normals, distance from the exact surface, and bounds. The tests are mostly
 * tables of cases, with the case name in a trace so that a failure says which shape broke. The two
 * helpers read triangles straight from the index list, so closed and coarser meshes go through
 * validate() before them. The last test damages a good box, hands it to Mesh::create and reads the
 * outcome from the mesh and the log.
 */
#include "platform/render/MeshBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Volume by the divergence theorem: exact for a closed mesh whose faces all wind outward.
float signedVolume(const MeshData& m) {
    float v = 0;
    // Three indices are read per step without a check, so their count must be a multiple of 3 and
    // their values in range.
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vector3 &a = m.positions[m.indices[i]], &b = m.positions[m.indices[i + 1]], &c = m.positions[m.indices[i + 2]];
        // Signed volume of the tetrahedron between the origin and this triangle. Faces turned
        // towards the origin count negative, which cancels the space outside the mesh, so the
        // origin need not lie inside it. A mesh wound wholly inside out gives the negated volume.
        v += Vector3::dot(a, Vector3::cross(b, c)) / 6.0f;
    }
    return v;
}

// Triangles whose winding disagrees with their vertices' normals (drawn inside out under back-face culling).
int inwardTriangles(const MeshData& m) {
    int bad = 0;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        const Vector3 face = Vector3::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // Just the sign matters, so neither the face vector nor the summed normals are scaled. A
        // triangle without area has a zero face vector and counts as bad too, because of the <=.
        if (Vector3::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++bad;
    }
    return bad;
}

TEST(MeshBuilderTest, ClosedShapesAreConsistentWindOutwardAndEncloseTheirVolume) {
    struct Case {
        const char* name;
        std::function<MeshData()> build;
        float volume;     // cubic metres
        float tolerance;  // relative: tessellation makes round shapes a little smaller
    };
    // Flat-sided shapes get a tolerance for rounding alone, round ones 1%. The capsule's height
    // includes its caps: 3 - 2 * 0.5 leaves a 2 m cylinder, plus one whole ball of radius 0.5. The
    // ramp profile is a 4 x 1 slab with a 1 x 1 block on top, area 5, times width 2 = 10. The
    // clockwise outline must still give +3, so extrude has to cope with either direction.
    const Case cases[] = {
        {"box", [] { return MeshBuilder::box({2, 3, 4}); }, 24, 1e-5f},
        {"sphere", [] { return MeshBuilder::sphere(1, 48, 32); }, 4.0f / 3 * kPi, 0.01f},
        {"cylinder", [] { return MeshBuilder::cylinder(0.5f, 2, 64); }, kPi * 0.25f * 2, 0.01f},
        {"capsule", [] { return MeshBuilder::capsule(0.5f, 3, 64, 16); }, kPi * 0.25f * 2 + 4.0f / 3 * kPi * 0.125f, 0.01f},
        {"torus", [] { return MeshBuilder::torus(2, 0.5f, 96, 48); }, 2 * kPi * kPi * 2 * 0.25f, 0.01f},
        {"concave ramp profile", [] { return MeshBuilder::extrude({{0, 0}, {4, 0}, {4, 2}, {3, 2}, {3, 1}, {0, 1}}, 2); },
         (4 * 1 + 1 * 1) * 2, 1e-5f},
        {"clockwise outline", [] { return MeshBuilder::extrude({{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 3); }, 3, 1e-5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MeshData mesh = c.build();
        EXPECT_STREQ(mesh.validate(), "");
        EXPECT_EQ(inwardTriangles(mesh), 0);
        EXPECT_NEAR(signedVolume(mesh), c.volume, c.volume * c.tolerance);
        // Unit length matters here because inwardTriangles looks at direction alone. ASSERT ends
        // the whole test at the first bad normal rather than reporting one failure per vertex.
        for (const Vector3& n : mesh.normals) ASSERT_NEAR(n.magnitude(), 1, 1e-4f);
    }
}

// Coarser versions must stay within their stated error of the true shape, or a far ball
// would visibly dent; the worst spot of a flat facet is its middle or an edge's middle.
TEST(MeshBuilderTest, CoarserVersionsHaveFewerTrianglesAndStayWithinTheirError) {
    // Captured by reference in the distance functions below, so it must be declared in the same
    // scope as the cases and before them.
    auto length2 = [](float x, float y) { return std::sqrt(x * x + y * y); };
    struct Case {
        const char* name;
        MeshData mesh;
        std::function<float(const Vector3&)> distance;  // signed distance to the true surface
    };
    // Each function is zero on the true surface. The capsule moves p towards its core segment, y
    // from -1 to 1 (3 / 2 - 0.5): the top point (0, 1.5, 0) becomes (0, 0.5, 0), distance 0. The
    // cylinder takes the larger of side and cap distance, so a cap's centre gives max(-1, 0) = 0.
    const Case cases[] = {
        {"sphere", MeshBuilder::sphere(2, 40, 24), [](const Vector3& p) { return p.magnitude() - 2; }},
        {"cylinder", MeshBuilder::cylinder(1, 3, 32),
         [&](const Vector3& p) { return std::max(length2(p.x, p.z) - 1, std::fabs(p.y) - 1.5f); }},
        {"capsule", MeshBuilder::capsule(0.5f, 3, 24, 8),
         [](const Vector3& p) { return Vector3{p.x, p.y - std::clamp(p.y, -1.0f, 1.0f), p.z}.magnitude() - 0.5f; }},
        {"torus", MeshBuilder::torus(2, 0.5f, 48, 16),
         [&](const Vector3& p) { return length2(length2(p.x, p.z) - 2, p.y) - 0.5f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an empty list would skip the loop and pass.
        ASSERT_FALSE(c.mesh.coarser.empty());
        // Both values carry over from one version to the next, starting from the full mesh and
        // zero error, so the list must run from fine to coarse with strictly fewer triangles and
        // strictly larger errors.
        size_t triangles = c.mesh.triangleCount();
        float error = 0;
        for (const CoarserMesh& coarse : c.mesh.coarser) {
            EXPECT_STREQ(coarse.data.validate(), "");
            EXPECT_EQ(inwardTriangles(coarse.data), 0);
            EXPECT_LT(coarse.data.triangleCount(), triangles);
            EXPECT_GT(coarse.error, error);
            triangles = coarse.data.triangleCount();
            error = coarse.error;
            float worst = 0;
            const auto& pos = coarse.data.positions;
            const auto& idx = coarse.data.indices;
            for (size_t i = 0; i < idx.size(); i += 3) {
                const Vector3 &a = pos[idx[i]], &b = pos[idx[i + 1]], &d = pos[idx[i + 2]];
                for (const Vector3& p : {(a + b + d) / 3.0f, (a + b) * 0.5f, (b + d) * 0.5f, (d + a) * 0.5f}) {
                    worst = std::max(worst, std::fabs(c.distance(p)));
                }
            }
            // The stated error is held from both sides. For 0.02 the measured worst must lie above
            // 0.006 and at most at 0.02003, the small excess being for float rounding.
            EXPECT_LE(worst, coarse.error * 1.001f + 1e-5f);
            EXPECT_GT(worst, coarse.error * 0.3f) << "an error far above the real one wastes the coarse version";
        }
    }
    EXPECT_TRUE(MeshBuilder::box().coarser.empty());
    MeshData merged = MeshBuilder::sphere();
    merged.append(MeshBuilder::box());
    EXPECT_TRUE(merged.coarser.empty()) << "the ball's stand-ins do not fit ball and box together";
}

TEST(MeshBuilderTest, FlatShapesFaceTheirDocumentedSide) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vector3 facing;
        Vector3 size;
    };
    const Case cases[] = {
        {"plane faces up", MeshBuilder::plane(4, 6, 3, 2), {0, 1, 0}, {4, 0, 6}},
        {"quad faces a camera looking along +z", MeshBuilder::quad(2, 1), {0, 0, -1}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inwardTriangles(c.mesh), 0);
        for (size_t i = 0; i < c.mesh.indices.size(); i += 3) {
            const Vector3& a = c.mesh.positions[c.mesh.indices[i]];
            // Winding is compared with a fixed direction as well, since inwardTriangles would
            // accept a shape whose normals and winding were both reversed.
            const Vector3 face = Vector3::cross(c.mesh.positions[c.mesh.indices[i + 1]] - a, c.mesh.positions[c.mesh.indices[i + 2]] - a);
            EXPECT_GT(Vector3::dot(face, c.facing), 0);
        }
        const Bounds b = c.mesh.bounds();
        EXPECT_EQ(b.size(), c.size);
        EXPECT_EQ(b.center, Vector3::zero());
    }
}

TEST(MeshBuilderTest, UnusableOutlinesAreRefusedWithAReason) {
    struct Case {
        const char* name;
        std::vector<Vector2> outline;
        const char* reason;
    };
    // The bow tie's edges (0, 0)-(1, 1) and (1, 0)-(0, 1) meet at (0.5, 0.5), and its two halves
    // cancel to zero signed area. The last outline has enough points, but they lie on one line.
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 0}}, "at least three points"},
        {"self-crossing bow tie", {{0, 0}, {1, 1}, {1, 0}, {0, 1}}, "crosses itself"},
        {"no area", {{0, 0}, {1, 0}, {2, 0}}, "crosses itself or has no area"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const MeshData mesh = MeshBuilder::extrude(c.outline, 1, &error);
        EXPECT_TRUE(mesh.positions.empty());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(MeshBuilderTest, AppendMergesMeshesAndKeepsIndicesPointingAtTheirOwnVertices) {
    MeshData merged = MeshBuilder::box();
    const size_t boxVertices = merged.vertexCount();
    merged.append(MeshBuilder::box(), {10, 0, 0});
    EXPECT_STREQ(merged.validate(), "");
    EXPECT_EQ(merged.triangleCount(), 24u);
    // Two separate unit boxes, so the volumes add up.
    EXPECT_NEAR(signedVolume(merged), 2, 1e-4f);
    const MeshData single = MeshBuilder::box();
    const Vector3 expected = single.positions[single.indices[0]] + Vector3{10, 0, 0};
    // One box has 12 triangles, 36 indices, so index 36 is the first of the appended box. It must
    // be shifted past the first box's vertices, or it would draw the first box again.
    EXPECT_EQ(merged.positions[merged.indices[36]], expected);
    EXPECT_GE(merged.indices[36], boxVertices);
}

} // namespace
} // namespace engine

#include "platform/core/Log.h"
#include "platform/render/Mesh.h"

namespace engine {
namespace {

TEST(MeshTest, InconsistentDataIsRefusedWithTheMeshNameAndDrawsNothing) {
    Log::setEcho(false);
    struct Case {
        const char* name;
        std::function<void(MeshData&)> damage;
        const char* message;
    };
    const Case cases[] = {
        {"index out of range", [](MeshData& m) { m.indices[5] = 9999; }, "index past the last vertex"},
        {"missing normals", [](MeshData& m) { m.normals.pop_back(); }, "normal count differs"},
        {"half a triangle", [](MeshData& m) { m.indices.pop_back(); }, "index count is not a multiple of 3"},
        {"colours for some vertices", [](MeshData& m) { m.colors.resize(3); }, "colour count differs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Messages of the previous case must not answer for this one.
        Log::clear();
        MeshData data = MeshBuilder::box();
        c.damage(data);
        auto mesh = Mesh::create("ramp 7", data);
        // Refused data still yields a mesh object, just an empty one, so it can be given good data
        // below.
        EXPECT_TRUE(mesh->data().indices.empty());
        EXPECT_TRUE(Log::contains(std::string("mesh 'ramp 7': ") + c.message)) << c.message;
        mesh->setData(MeshBuilder::box());
        EXPECT_EQ(mesh->data().triangleCount(), 12u) << "valid data afterwards is taken";
    }
}

} // namespace
} // namespace engine
