// The wheels' sweep against triangle meshes must answer exactly as Bullet's own cast does (every
// recorded ride depends on it to the last bit), while the triangles out of the sphere's reach are
// turned away before the per-triangle cast.
#include "platform/physics/MeshSweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace physics_test {
namespace {

using engine::MeshSweep;

// Runs each sphere sweep twice over one mesh, through Bullet's query and through MeshSweep::cast,
// and compares hit flag, fraction, normal and point by their bits. The fixture builds the mesh
// once per test, and a grid of starts, radii and motions feeds its compare helper. A separate test
// checks the early rejection, MeshSweep::outOfReach, on a single triangle with hand-picked paths.
// Comparing bytes rather than values means 0.0 and -0.0 count as different.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
// Compares x, y and z one at a time, leaving out the fourth float that btVector3 carries, which is
// no part of the answer.
bool sameBits(const btVector3& a, const btVector3& b) {
    return sameBits(a.x(), b.x()) && sameBits(a.y(), b.y()) && sameBits(a.z(), b.z());
}

// A bumpy 8 m x 8 m sheet over a flat underside 0.3 m below, like a track piece with its bottom
// face, placed turned and far from the origin as level pieces are.
class MeshSweepTest : public ::testing::Test {
protected:
    void SetUp() override {
        constexpr int kCells = 16;
        constexpr float kCell = 0.5f;  // metres
        // Heights stay within 0.15 m of zero, so the sheet never dips to the underside at -0.3 m.
        auto height = [](int i, int j) { return 0.15f * std::sin(i * 0.9f) * std::cos(j * 0.7f); };
        auto at = [&](int i, int j, float y) { return btVector3(i * kCell - 4, y, j * kCell - 4); };
        for (int i = 0; i < kCells; ++i) {
            for (int j = 0; j < kCells; ++j) {
                const btVector3 a = at(i, j, height(i, j)), b = at(i + 1, j, height(i + 1, j));
                const btVector3 c = at(i + 1, j + 1, height(i + 1, j + 1)), d = at(i, j + 1, height(i, j + 1));
                triangles_.addTriangle(a, b, c);
                triangles_.addTriangle(a, c, d);
                // The underside's corners run in the opposite order to the sheet's, so the two
                // layers face opposite ways.
                triangles_.addTriangle(at(i, j, -0.3f), at(i + 1, j + 1, -0.3f), at(i + 1, j, -0.3f));
                triangles_.addTriangle(at(i, j, -0.3f), at(i, j + 1, -0.3f), at(i + 1, j + 1, -0.3f));
            }
        }
        // The constructor builds the bounding volume tree from the triangles present now, so every
        // addTriangle call has to come before it.
        mesh_ = std::make_unique<btBvhTriangleMeshShape>(&triangles_, true);
        pose_ = btTransform(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), 0.7f), btVector3(310.5f, 12.25f, -4));
        object_.setCollisionShape(mesh_.get());
        object_.setWorldTransform(pose_);
    }

    // Bullet's answer and ours for one sweep, compared to the bit; true when it hit.
    bool compare(const btVector3& fromLocal, const btVector3& toLocal, float radius, const std::string& name) {
        const btSphereShape sphere(radius);
        // Sweeps are written in the mesh's frame and carried into the world by pose_, so both
        // casts have to bring them back through the same rotation and large offset, where rounding
        // shows.
        const btTransform from(btQuaternion::getIdentity(), pose_ * fromLocal);
        const btTransform to(btQuaternion::getIdentity(), pose_ * toLocal);
        btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
        btCollisionWorld::objectQuerySingle(&sphere, from, to, &object_, mesh_.get(), pose_, bullet, 0);
        // A callback keeps the closest fraction found so far, so each cast needs a fresh one;
        // sharing it would let the first answer cut the second short.
        btCollisionWorld::ClosestConvexResultCallback ours(from.getOrigin(), to.getOrigin());
        MeshSweep::cast(sphere, from, to, &object_, *mesh_, pose_, ours);
        EXPECT_EQ(ours.hasHit(), bullet.hasHit()) << name;
        // Without a hit on both sides the normal and point are not set and cannot be compared. A
        // disagreement also returns false, but the check above has already recorded it as a
        // failure.
        if (!ours.hasHit() || !bullet.hasHit()) return false;
        EXPECT_TRUE(sameBits(ours.m_closestHitFraction, bullet.m_closestHitFraction))
            << name << ": " << ours.m_closestHitFraction << " vs " << bullet.m_closestHitFraction;
        EXPECT_TRUE(sameBits(ours.m_hitNormalWorld, bullet.m_hitNormalWorld)) << name;
        EXPECT_TRUE(sameBits(ours.m_hitPointWorld, bullet.m_hitPointWorld)) << name;
        return true;
    }

    // The shape keeps a pointer to these triangles and the object one to the shape. Members are
    // destroyed in reverse order, so this order keeps each alive longer than its user.
    btTriangleMesh triangles_;
    std::unique_ptr<btBvhTriangleMeshShape> mesh_;
    btTransform pose_;
    btCollisionObject object_;
};

TEST_F(MeshSweepTest, AnswersAsBulletsCastToTheBit) {
    struct Motion {
        btVector3 step;  // metres, in the mesh's frame
        const char* name;
    };
    const Motion motions[] = {
        {{0, -1.2f, 0}, "straight down"},
        {{0.4f, -0.9f, 0.1f}, "down a slope"},
        {{0, -0.05f, 0}, "a short press"},
        {{1.5f, 0, 0.3f}, "along the surface"},
        {{0, 0.8f, 0}, "upward"},
        {{0, -3, 0}, "through the underside"},
    };
    int sweeps = 0, hits = 0;
    for (const Motion& m : motions) {
        for (float radius : {0.05f, 0.3f, 0.7f}) {
            // Starts run to 4.6 m in x while the sheet ends at 4 m, so some spheres catch only its
            // rim or miss it.
            for (float x = -4.6f; x <= 4.6f; x += 0.37f) {
                for (float z = -4.1f; z <= 4.1f; z += 0.83f) {
                    for (float y : {0.2f, 0.45f, -0.1f}) {
                        // Adding the radius makes y the height of the sphere's lowest point: 0.2
                        // clears the highest bump by at least 0.05 m, while -0.1 starts between
                        // the underside and the bumps, often already touching.
                        const btVector3 from(x, y + radius, z);
                        const std::string name = std::string(m.name) + " r=" + std::to_string(radius) + " from (" +
                                                 std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + ")";
                        hits += compare(from, from + m.step, radius, name) ? 1 : 0;
                        ++sweeps;
                    }
                }
            }
        }
    }
    // Both outcomes must be well represented, or the comparison proves little.
    EXPECT_GT(hits, sweeps / 4);
    EXPECT_LT(hits, sweeps * 3 / 4);
}

// A wrong "out of reach" would lose a hit, while a wrong "within reach" only costs a cast, so the
// near misses on both sides of the limit matter most here.
TEST(MeshSweepReach, TurnsAwayOnlyTrianglesTheSweepCannotReach) {
    const btVector3 ground[3] = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    struct Case {
        btVector3 from, to;
        float reach;  // metres
        bool outOfReach;
        const char* name;
    };
    // The face lies at y = 0, so ending at 0.5 is beyond the 0.4 m reach and ending at 0.35 is
    // within it. The path through the face has both ends 2 m away, so testing the end points alone
    // would wrongly reject it. Beside the corner at x = 1, a path at x = 1.3 is 0.3 m off and must
    // be kept.
    const Case cases[] = {
        {{0, 2, 0}, {0, 0.5f, 0}, 0.4f, true, "stops above the face"},
        {{0, 2, 0}, {0, 0.35f, 0}, 0.4f, false, "ends within reach of the face"},
        {{0, 2, 0}, {0, -2, 0}, 0.4f, false, "passes through the face"},
        {{3, 1, 0}, {3, -1, 0}, 0.4f, true, "passes beside it"},
        {{1.3f, 1, -1}, {1.3f, -1, -1}, 0.4f, false, "passes within reach of a corner"},
        {{2.5f, 0.2f, -3}, {2.5f, 0.2f, 3}, 0.4f, true, "runs beside a slanted edge"},
        {{-3, 0.2f, 0}, {3, 0.2f, 0}, 0.4f, false, "skims the face"},
        {{0, -0.5f, 0}, {0, -3, 0}, 0.4f, true, "moves away below it"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MeshSweep::outOfReach(ground, c.from, c.to, c.reach), c.outOfReach) << c.name;
    }
}

} // namespace
} // namespace physics_test
