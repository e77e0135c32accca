#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/FollowCamera.h"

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
        const double ride = t < 1.5 ? 12.0 * t : 18.0 + 12.0 * (t - 1.5) - 6.0 * (t - 1.5) * (t - 1.5);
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
    for (int i = 0; i < 10; ++i) engine.tick(1.0f / 60.0f);
    EXPECT_EQ(follow->transform().position(), kOffset);
    Time::setTimeScale(1);
}

} // namespace
