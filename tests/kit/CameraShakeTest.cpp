/*
 * Plays shakes on a camera that hangs under a rig and compares its local pose with a known rest
 * pose. Each test starts a shake, steps the engine by 1/60 s frames and reads the transform
 * afterwards. Between them they cover the return to rest, the size limit over time, a camera moved
 * mid-shake, a second component that drives the same transform, and a stopped clock. Time scale is
 * global state, so the fixture sets it before each test.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/CameraShake.h"
#include "platform/kit/FollowCamera.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

bool exactly(const Vector3& a, const Vector3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool exactly(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

class CameraShakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Time::setTimeScale(1);
        // A fixed step of 1000 s is far longer than the time a test simulates, so only per-frame
        // updates matter here.
        Time::setFixedDeltaTime(1000.0f);
        rig = GameObject::create("Rig");
        camera = GameObject::create("Camera", &rig->transform());
        camera->transform().setLocalPosition(rest);
        camera->transform().setLocalRotation(restRotation);
        shake = camera->addComponent<CameraShake>();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }
    EngineHost host;
    // Members are initialised in declaration order, so host must stay above this reference into
    // it.
    Engine& engine = host.engine();
    const Vector3 rest{0.1f, 1.7f, -3.3f};
    const Quaternion restRotation = Quaternion::euler(12.0f, 3.0f, 0.0f);
    GameObject* rig = nullptr;
    GameObject* camera = nullptr;
    CameraShake* shake = nullptr;
};

TEST_F(CameraShakeTest, DecaysBackToTheRestPoseExactly) {
    struct Case {
        const char* name;
        void (*start)(CameraShake&);
        int framesToEnd;
    };
    // Each frame count is the shake's length plus two spare frames: 1 s is 60 frames, so 62; a 0.5
    // s fade-in and 1 s fade-out make 90, so 92.
    const std::vector<Case> cases = {
        {"shake(amount, duration)", [](CameraShake& s) { s.shake(0.5f, 1.0f); }, 62},
        {"shakeOnce with fade-in", [](CameraShake& s) { s.shakeOnce(1.0f, 3.0f, 0.5f, 1.0f); }, 92},
        {"two shakes at once", [](CameraShake& s) { s.shake(0.2f, 0.5f); s.shakeOnce(1.0f, 2.0f, 0.0f, 1.0f); }, 62},
    };
    // The cases share one component, so each relies on the one before having ended at the rest
    // pose.
    for (const Case& c : cases) {
        c.start(*shake);
        float largest = 0;
        for (int i = 0; i < c.framesToEnd; ++i) {
            frames(1);
            largest = std::max(largest, Vector3::distance(camera->transform().localPosition(), rest));
        }
        EXPECT_GT(largest, 0.01f) << c.name << ": it shook";
        EXPECT_LT(largest, 0.6f) << c.name << ": within its amount";
        EXPECT_FALSE(shake->isShaking()) << c.name;
        EXPECT_TRUE(exactly(camera->transform().localPosition(), rest)) << c.name << ": " << camera->transform().localPosition();
        EXPECT_TRUE(exactly(camera->transform().localRotation(), restRotation)) << c.name;
    }
}

TEST_F(CameraShakeTest, StaysInsideItsDecayingEnvelope) {
    const float amount = 0.5f, duration = 1.0f;
    shake->shake(amount, duration);
    for (int frame = 1; frame <= 60; ++frame) {
        frames(1);
        // The limit falls with the square of the time left: at frame 30, left is 0.5 and the bound
        // 0.5 * 0.25 = 0.125 m. Clamping at zero matters because a negative remainder would square
        // to a positive bound.
        const float left = std::max(0.0f, 1.0f - frame * kFrame / duration);
        EXPECT_LE(Vector3::distance(camera->transform().localPosition(), rest), amount * left * left + 1e-5f)
            << "frame " << frame;
    }
}

TEST_F(CameraShakeTest, MovingTheCameraMidShakeSetsANewRest) {
    shake->shake(0.3f, 0.5f);
    frames(10);
    const Vector3 moved(4.0f, 5.0f, 6.0f);
    camera->transform().setLocalPosition(moved); // a cut to another view while shaking
    // The shake lasts 30 frames; 10 ran before the move, so 40 more carry it past its end.
    frames(40);
    EXPECT_TRUE(exactly(camera->transform().localPosition(), moved)) << camera->transform().localPosition();
}

TEST_F(CameraShakeTest, FollowCameraOnTheSameObjectCarriesTheShake) {
    GameObject* bike = GameObject::create("Bike");
    GameObject* cam = GameObject::create("FollowCam");
    auto* follow = cam->addComponent<FollowCamera>();
    auto* own = cam->addComponent<CameraShake>();
    follow->setTarget(bike);
    frames(5);
    const Vector3 settled = cam->transform().position();
    own->shake(0.5f, 0.5f);
    frames(5);
    EXPECT_GT(Vector3::distance(cam->transform().position(), settled), 0.01f) << "the shake shows through";
    frames(40);
    EXPECT_LT(Vector3::distance(cam->transform().position(), settled), 1e-5f) << "and leaves no drift behind";
}

TEST_F(CameraShakeTest, PausedGameHoldsTheShake) {
    shake->shake(0.5f, 1.0f);
    frames(10);
    // Ten of the shake's 60 frames have passed, so the held pose is one from mid-shake.
    const Vector3 held = camera->transform().localPosition();
    Time::setTimeScale(0);
    frames(30);
    EXPECT_TRUE(exactly(camera->transform().localPosition(), held));
    Time::setTimeScale(1);
}

} // namespace
