/*
 * Moves a bare bike object by hand and checks where a following camera ends up. The tests set the
 * bike's position, tick the engine and read the camera's transform or its pull-back factor. They
 * cover settling after a jump, equal results at two frame rates, a stopped clock, and the reaction
 * to ground and walls. Only the last test adds colliders; elsewhere the bike is just a moving
 * point.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Vector3 kOffset(0.0f, 2.0f, -10.0f);

class FollowCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Time::setTimeScale(1);
        Time::setFixedDeltaTime(1000.0f); // no fixed steps needed here
    }
    // The offset is set before the target because assigning a target snaps the camera into place
    // at once; in the other order it would snap using the earlier offset.
    FollowCamera* makeCamera(GameObject* target) {
        GameObject* camera = GameObject::create("Camera");
        auto* follow = camera->addComponent<FollowCamera>();
        follow->setOffset(kOffset);
        follow->setTarget(target);
        return follow;
    }
    EngineHost host;
    Engine& engine = host.engine();
};

TEST_F(FollowCameraTest, SettlesOnTargetPlusOffsetWithoutOvershoot) {
    GameObject* bike = GameObject::create("Bike");
    FollowCamera* follow = makeCamera(bike);
    follow->setLookAhead(0.0f, 0.0f, 0.0f); // a jump is no motion to lead
    EXPECT_EQ(follow->transform().position(), kOffset) << "a new target snaps the camera to its place";

    // The bike jumps 20 m along x and 5 m down (a respawn) and stays there.
    bike->transform().setPosition(Vector3(20.0f, -5.0f, 0.0f));
    // The goal is (20, -3, -10) and the camera starts at (0, 2, -10), so x may only rise towards
    // its goal and y may only fall. That is why the two checks below face opposite ways.
    const Vector3 goal = Vector3(20.0f, -5.0f, 0.0f) + kOffset;
    float lastGap = 1e9f;
    for (int frame = 0; frame < 300; ++frame) {
        engine.tick(1.0f / 60.0f);
        const Vector3 p = follow->transform().position();
        EXPECT_LE(p.x, goal.x + 1e-4f) << "frame " << frame << ": passed the target along x";
        EXPECT_GE(p.y, goal.y - 1e-4f) << "frame " << frame << ": passed the target along y";
        const float gap = Vector3::distance(p, goal);
        EXPECT_LE(gap, lastGap + 1e-5f) << "frame " << frame << ": moved away from its resting place";
        lastGap = gap;
    }
    EXPECT_LT(lastGap, 1e-3f);
}

// The bike rides at 12 m/s for 1.5 s, then brakes to a stop over 1 s; at 30 and
// at 60 frames a second the camera must be in the same place at the same times.
struct Sample {
    Vector3 position;
    Quaternion rotation;
};

// Returns the camera pose at every half second of a 3 s ride, six samples at either frame rate.
// The bike's position is computed from the elapsed time rather than added up per frame, so
// differences between two runs come from the camera. fps must be even for the samples to fall on
// exact half seconds.
std::vector<Sample> rideAt(Engine& engine, int fps) {
    GameObject* bike = GameObject::create("Bike");
    GameObject* camera = GameObject::create("Camera");
    auto* follow = camera->addComponent<FollowCamera>();
    follow->setOffset(kOffset);
    follow->setLookAhead(0.3f, 3.0f, 0.4f);
    follow->setLookAt(true, 0.2f);
    follow->setTarget(bike);
    const double dt = 1.0 / fps;
    std::vector<Sample> samples;
    for (int frame = 1; frame <= fps * 3; ++frame) {
        const double t = frame * dt;
        // Riding covers 12 * 1.5 = 18 m, and braking adds 12 - 6 = 6 m over the next second, which
        // gives the final 24 m.
        const double ride = t < 1.5 ? 12.0 * t : 18.0 + 12.0 * (t - 1.5) - 6.0 * (t - 1.5) * (t - 1.5);
        // From 2.5 s on the formula is replaced by 24, since its parabola would turn back: at 3 s
        // it gives 22.5 m.
        bike->transform().setPosition(Vector3(static_cast<float>(t < 2.5 ? ride : 24.0), 0.0f, 0.0f));
        engine.tick(static_cast<float>(dt));
        if (frame % (fps / 2) == 0) samples.push_back({camera->transform().position(), camera->transform().rotation()});
    }
    return samples;
}

TEST_F(FollowCameraTest, ThirtyAndSixtyFramesASecondFollowTheSamePath) {
    const std::vector<Sample> s30 = rideAt(engine, 30);
    const std::vector<Sample> s60 = rideAt(engine, 60);
    ASSERT_EQ(s30.size(), s60.size());
    for (size_t i = 0; i < s30.size(); ++i) {
        // Sample i was taken at (i + 1) / 2 seconds, as the first one falls at 0.5 s and not at
        // zero.
        const float at = 0.5f * static_cast<float>(i + 1);
        EXPECT_LT(Vector3::distance(s30[i].position, s60[i].position), 0.02f)
            << "at " << at << " s: " << s30[i].position << " vs " << s60[i].position;
        EXPECT_LT(Quaternion::angle(s30[i].rotation, s60[i].rotation), 0.5f) << "degrees apart at " << at << " s";
    }
}

TEST_F(FollowCameraTest, HoldsStillWhileTimeStands) {
    GameObject* bike = GameObject::create("Bike");
    FollowCamera* follow = makeCamera(bike);
    bike->transform().setPosition(Vector3(5.0f, 0.0f, 0.0f));
    Time::setTimeScale(0);
    // The ticks still pass a real frame time; only the zero time scale keeps the camera from
    // closing the 5 m gap.
    for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_EQ(follow->transform().position(), kOffset);
    Time::setTimeScale(1);
}

// The ground under a jump pulls the camera back in proportion to the height, eased, and lets it in
// again on landing; a wall between the bike and the camera keeps the camera in front of it.
TEST_F(FollowCameraTest, PullsBackHighAboveTheGroundAndStaysClearOfWalls) {
    constexpr uint32_t kGround = 1u << 0;
    GameObject* ground = GameObject::create("Ground");
    // The box is 1 m high and centred at -0.5, so its top lies at y = 0 and the bike at y = 1 is 1
    // m above it.
    ground->transform().setPosition({0, -0.5f, 0});
    ground->addComponent<BoxCollider>()->setSize({400, 1, 20});
    GameObject* bike = GameObject::create("Bike");
    bike->transform().setPosition({0, 1, 0});
    FollowCamera* follow = makeCamera(bike);
    follow->setLookAhead(0, 0, 0);
    // With no position damping the camera's z follows the pull-back directly, leaving that
    // factor's own easing as the only delay.
    follow->setPositionDamping(0);
    follow->setAirPullBack(0.1f, 0.5f, 1.0f, kGround, 0.3f);
    engine.tick(1.0f / 60.0f);
    struct Case { float height; float pull; const char* name; };
    // The factor grows by 0.1 per metre above a 1 m rest height and by at most 0.5: at 4 m it is 1
    // + 3 * 0.1 = 1.3, while at 20 m the 1.9 extra is capped and gives 1.5.
    const Case cases[] = {
        {1, 1.0f, "on the ground: no pull-back"},
        {4, 1.3f, "3 m above rest: 30 % more"},
        {20, 1.5f, "high up: the most"},
        {1, 1.0f, "landed: back in"},
    };
    for (const Case& c : cases) {
        bike->transform().setPosition({0, c.height, 0});
        // 180 frames are 3 s, ten times the 0.3 s damping, so the remaining error is far below the
        // tolerance.
        for (int i = 0; i < 180; ++i) engine.tick(1.0f / 60.0f);
        EXPECT_NEAR(follow->pullBack(), c.pull, 1e-3f) << c.name;
        EXPECT_NEAR(follow->transform().position().z, kOffset.z * c.pull, 0.02f) << c.name;
    }
    // Eased: one damping time after leaving the ground, about 63 % of the way.
    bike->transform().setPosition({0, 4, 0});
    // 18 frames are 0.3 s, one damping time. The last case left the factor at 1, so it should
    // reach 1 + 0.3 * (1 - 1/e), about 1.19.
    for (int i = 0; i < 18; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_NEAR(follow->pullBack(), 1.0f + 0.3f * 0.632f, 0.02f);

    GameObject* wall = GameObject::create("Wall");
    // The wall spans z from -6.5 to -5.5, between the bike at z = 0 and the pulled-back camera at
    // about -13.
    wall->transform().setPosition({0, 4, -6});
    wall->addComponent<BoxCollider>()->setSize({40, 10, 1});
    follow->setClearance(kGround, 0.3f);
    for (int i = 0; i < 5; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_GT(follow->transform().position().z, -5.5f - 0.01f) << "in front of the wall's near face";
    follow->setClearance(0, 0);
    engine.tick(1.0f / 60.0f);
    EXPECT_LT(follow->transform().position().z, -6.5f) << "without clearance it stands behind it";
}

} // namespace
