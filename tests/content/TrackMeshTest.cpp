// Track pieces that meet are one surface: at the join both carry the same
// normal (no crease of light) and the same texture coordinate (no jump in the
// pattern), and only an open end gets an end face.
#include "content/levels/TrackMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace content_test {
namespace {

using content::TrackMesh;
using content::TrackProfile;
using engine::Vector2;
using engine::Vector3;

constexpr float kTile = 4;

// The surface normal and texture coordinate at a point of a piece's top (the first vertex there).
std::pair<Vector3, Vector2> topAt(const engine::MeshData& surface, const Vector2& p) {
    for (size_t i = 0; i < surface.positions.size(); ++i) {
        if (std::fabs(surface.positions[i].x - p.x) < 1e-5f && std::fabs(surface.positions[i].y - p.y) < 1e-5f) {
            return {surface.normals[i], surface.uvs[i]};
        }
    }
    ADD_FAILURE() << "no surface vertex at " << p.x << ", " << p.y;
    return {};
}

TEST(TrackMeshTest, PiecesThatMeetShareNormalAndTextureAtTheJoin) {
    const TrackProfile up{{{0, 0}, {10, 2}}, 8, 2, "asphalt"};
    const TrackProfile down{{{10, 2}, {20, 0}}, 8, 2, "dirt"};
    const auto a = TrackMesh::build(up, {std::nullopt, Vector2{10, -2}}, kTile);
    const auto b = TrackMesh::build(down, {Vector2{10, 2}, std::nullopt}, kTile);
    const auto [na, uva] = topAt(a.surface, {10, 2});
    const auto [nb, uvb] = topAt(b.surface, {10, 2});
    EXPECT_NEAR(na.x, nb.x, 1e-6f);
    EXPECT_NEAR(na.y, nb.y, 1e-6f);
    EXPECT_NEAR(na.y, 1.0f, 1e-6f) << "a crest: the shared normal points straight up";
    EXPECT_EQ(uva.x, uvb.x);
    // Alone, the same end would light as its own slope: the crease the join avoids.
    const auto alone = TrackMesh::build(up, {}, kTile);
    EXPECT_LT(topAt(alone.surface, {10, 2}).first.y, 0.99f);
}

TEST(TrackMeshTest, OnlyOpenEndsGetAnEndFace) {
    const TrackProfile piece{{{0, 0}, {5, 0}, {10, 1}}, 6, 3, "asphalt"};
    const size_t both = TrackMesh::build(piece, {}, kTile).body.triangleCount();
    const size_t one = TrackMesh::build(piece, {Vector2{1, 0}, std::nullopt}, kTile).body.triangleCount();
    const size_t none = TrackMesh::build(piece, {Vector2{1, 0}, Vector2{1, 0}}, kTile).body.triangleCount();
    EXPECT_EQ(both - one, 2u);
    EXPECT_EQ(one - none, 2u);
    // Two sides and the bottom: two triangles per segment each.
    EXPECT_EQ(none, 3u * 2u * 2u);
}

} // namespace
} // namespace content_test
