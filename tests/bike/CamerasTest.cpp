// The finish orbit camera, the garage camera and the little Space-driven car.
#include "game/bike/carScript.h"
#include "game/menu/MainMenu.h"
#include "game/play/CameraRotateSwitcher.h"
#include "game/play/GameManager.h"
#include "game/play/GarageCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kit/FollowCamera.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::ScriptedInput;
using engine::Vector3;

// With this frame length 60 frames are one second, which is how the frame counts below turn into
// times.
constexpr float kFrame = 1.0f / 60.0f;

// Shared ground for the camera and car tests: an engine with input but no interface, sound or
// drawing, plus helpers that build the objects. The destructor body runs before the host member is
// destroyed, so the static references to the game manager and menu are dropped while their objects
// still exist.
class CamerasTest : public ::testing::Test {
protected:
    CamerasTest() {
        engine::Log::setEcho(false);
        // The log is emptied so that a search for a message finds only what this test wrote.
        engine::Log::clear();
        engine::Input::reset();
    }
    ~CamerasTest() override {
        GameManager::instance.reset();
        MainMenu::Instance.reset();
        engine::Input::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) host.engine().tick(kFrame);
    }
    /// The level play controller as the orbit reads it (on an object that never wakes).
    GameManager& manager() {
        GameObject* holder = GameObject::create("GameManagerHolder");
        holder->setActive(false);
        GameManager* gm = holder->addComponent<GameManager>();
        // Set by hand, because the inactive holder gives the component no chance to do it.
        GameManager::instance = gm;
        return *gm;
    }
    /// A riding camera with its follow behaviour and the switcher, an orbit camera, and a bike.
    CameraRotateSwitcher& orbitScene() {
        // The riding camera's height of 3.6 is what the orbit is later expected to keep. The orbit
        // camera's object starts inactive, so a test can tell whether the switcher turned it on.
        bike = GameObject::create("Bike");
        bike->transform().setPosition({20, 1, 0});
        back = GameObject::create("Main Camera");
        back->transform().setPositionAndRotation({20, 3.6f, -13}, Quaternion::euler(6, 0, 0));
        auto* backCam = back->addComponent<engine::Camera>();
        back->addComponent<engine::FollowCamera>();
        around = GameObject::create("aroundCamera");
        auto* aroundCam = around->addComponent<engine::Camera>();
        around->setActive(false);
        // The switcher sits on the riding camera's own object. That is why the tests look for the
        // camera and follow components being disabled, and not for the whole object being switched
        // off.
        auto* s = back->addComponent<CameraRotateSwitcher>();
        s->backCamera = backCam;
        s->aroundCamera = aroundCam;
        s->cameraTarget(bike);
        return *s;
    }

    engine::EngineHost host{{.input = true, .ui = false, .audio = false, .render = false}};
    GameObject* bike = nullptr;
    GameObject* back = nullptr;
    GameObject* around = nullptr;
};

TEST_F(CamerasTest, TheOrbitWaitsForTheEndOfTheRide) {
    GameManager& gm = manager();
    CameraRotateSwitcher& orbit = orbitScene();
    frames(120);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(back->getComponent<engine::Camera>()->enabled());
    EXPECT_TRUE(back->getComponent<engine::FollowCamera>()->enabled());
    EXPECT_FALSE(around->activeSelf());
    EXPECT_EQ(orbit.x, 0);
    EXPECT_EQ(orbit.currentCamera.get(), back->getComponent<engine::Camera>());
    EXPECT_EQ(engine::Camera::main(), back->getComponent<engine::Camera>());
    // The manager is needed only for its unfinished ride, and the cast keeps the unused reference
    // from raising a warning.
    static_cast<void>(gm);
}

TEST_F(CamerasTest, AfterTheRideTheOrbitCirclesTheBikeAtSixMetres) {
    struct Case {
        float xSpeed;
        float yawStep; // degrees per frame
        const char* name;
    };
    // The yaw step is -xSpeed / 7 degrees a frame, so 60 frames at the default 5 turn the orbit by
    // about -42.9 degrees.
    const Case cases[] = {{5, -5.0f / 7, "the default: about 0.714 degrees a frame the negative way"},
                          {7, -1, "a step of xSpeed / 7"},
                          {0, 0, "no speed holds still"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameManager& gm = manager();
        CameraRotateSwitcher& orbit = orbitScene();
        orbit.xSpeed = c.xSpeed;
        // One frame passes with the ride still on and one with it completed, so the switch is over
        // before the starting angles are read. The 60 frames after that are pure orbiting.
        frames(1);
        gm.isCompleted = true;
        frames(1);
        EXPECT_TRUE(around->activeSelf());
        EXPECT_TRUE(around->getComponent<engine::Camera>()->enabled());
        EXPECT_FALSE(back->getComponent<engine::Camera>()->enabled());
        EXPECT_FALSE(back->getComponent<engine::FollowCamera>()->enabled()) << "the riding view stops following";
        EXPECT_EQ(engine::Camera::main(), around->getComponent<engine::Camera>());
        const float x0 = orbit.x;
        const float y0 = orbit.y;
        frames(60);
        EXPECT_NEAR(orbit.x - x0, 60 * c.yawStep, 1e-3f);
        EXPECT_NEAR(orbit.y - y0, 60 * 5.0f / 10000, 1e-6f) << "the pitch creeps up 0.0005 degrees a frame";
        const Vector3 at = around->transform().position();
        const Vector3 target = bike->transform().position();
        // Distance is measured on the ground plane only, since the height is checked separately.
        EXPECT_NEAR(std::hypot(at.x - target.x, at.z - target.z), 6, 1e-3f);
        EXPECT_NEAR(at.y, 3.6f, 1e-3f) << "at the riding camera's height";
        const Vector3 toBike = Vector3(target.x - at.x, 0, target.z - at.z).normalized();
        // A dot product of 0.99 allows about 8 degrees, which leaves room for the camera's pitch
        // against a level direction.
        EXPECT_GT(Vector3::dot(around->transform().forward(), toBike), 0.99f) << "facing the bike";
        // The cases share one fixture, so each clears its own objects. A camera left over could
        // otherwise be taken for the main one in the next case. The extra frame lets the removal
        // take effect.
        for (GameObject* o : {bike, back, around, gm.gameObject()}) engine::destroy(o);
        frames(1);
    }
}

TEST_F(CamerasTest, TheOrbitPitchStaysInsideItsLimits) {
    GameManager& gm = manager();
    CameraRotateSwitcher& orbit = orbitScene();
    // The pitch step is ySpeed / 10000, so 5e6 overshoots the limit in a single frame. Exact
    // equality then shows that the angle is set to the limit itself and stays there.
    orbit.ySpeed = 5e6f; // 500 degrees a frame
    gm.isCompleted = true;
    frames(5);
    EXPECT_EQ(orbit.y, orbit.yMaxLimit);
}

class GarageCameraTest : public CamerasTest {
protected:
    GarageCameraTest() {
        GameObject* holder = GameObject::create("MenuHolder");
        holder->setActive(false);
        MainMenu* m = holder->addComponent<MainMenu>();
        m->garragePanel = GameObject::create("garragePanel");
        m->garragePanel->setActive(false);
        MainMenu::Instance = m;
        menu = m;
        GameObject* cam = GameObject::create("MenuCamera");
        // In the inspect camera x holds the yaw and y the pitch, so this pose must be read back as
        // x = 20 and y = 10. The frame that follows lets the camera record it as its home.
        cam->transform().setPositionAndRotation({0, 2, -6}, Quaternion::euler(10, 20, 0));
        inspect = cam->addComponent<InspectCamera>();
        frames(1);
    }
    float yaw() const { return inspect->transform().eulerAngles().y; }
    /// Presses, moves `pixels` a frame for `count` frames and lets go.
    void swipe(float pixels, int count, bool release = true) {
        // Each press and move gets its own frame, because movement is measured between frames.
        // With release false the pointer stays down at the last position, and the caller can carry
        // on from there.
        engine::Vector2 at{600, 300};
        ScriptedInput::pointerDown(engine::kMousePointerId, at);
        frames(1);
        for (int i = 0; i < count; ++i) {
            at.x += pixels;
            ScriptedInput::pointerMove(engine::kMousePointerId, at);
            frames(1);
        }
        if (release) {
            ScriptedInput::pointerUp(engine::kMousePointerId, at);
            frames(1);
        }
    }
    MainMenu* menu = nullptr;
    InspectCamera* inspect = nullptr;
};

TEST_F(GarageCameraTest, ASwipeTurnsItOnlyOnceThePointerHasMoved) {
    EXPECT_NEAR(inspect->x, 20, 1e-3f);
    EXPECT_NEAR(inspect->y, 10, 1e-3f);
    swipe(0, 5, false);
    EXPECT_TRUE(inspect->mousePos);
    EXPECT_NEAR(yaw(), 20, 1e-3f) << "pressed but not moved: nothing turns";
    // 10 px a frame is "Mouse X" 1: from the second moving frame x += 1 + 1 * 250 * -0.02 = -4 a frame.
    engine::Vector2 at{600, 300};
    // The pointer is still held at 600, 300 from the swipe above. The first of the four moves only
    // marks that it has moved, so three of them turn the camera: 20 - 3 x 4 = 8 degrees.
    for (int i = 0; i < 4; ++i) {
        at.x += 10;
        ScriptedInput::pointerMove(engine::kMousePointerId, at);
        frames(1);
    }
    EXPECT_NEAR(inspect->x, 20 - 4 * 3, 1e-2f);
    EXPECT_NEAR(yaw(), 20 - 4 * 3, 1e-2f);
}

TEST_F(GarageCameraTest, AfterASwipeItWaitsTwoSecondsThenEasesHome) {
    const Quaternion home = inspect->firstRota;
    // Seven of the eight moves turn the camera by 4 degrees each, about 28 in total, well over the
    // 10 required below.
    swipe(10, 8);
    EXPECT_FALSE(inspect->mousePos);
    const Quaternion turned = inspect->transform().rotation();
    ASSERT_GT(Quaternion::angle(turned, home), 10);
    frames(115); // just under 2 s
    EXPECT_LT(Quaternion::angle(inspect->transform().rotation(), turned), 1e-3f) << "left where the swipe left it";
    // 115 + 10 frames are about 2.08 s, just past the wait, so the camera must have started back
    // but need not have arrived.
    frames(10);
    const float easing = Quaternion::angle(inspect->transform().rotation(), home);
    EXPECT_LT(easing, Quaternion::angle(turned, home));
    frames(600);
    EXPECT_LT(Quaternion::angle(inspect->transform().rotation(), home), 0.1f);
}

TEST_F(GarageCameraTest, MovesToTheGarageAndBackAtOneMetreASecond) {
    const Vector3 home = inspect->firstPos;
    // The garage position is 1.48 m from home, the length of (1.3, 0.7). At 1 m/s that takes about
    // 89 frames, so the 150 frames allowed each way are enough. The exact comparisons show that
    // the camera lands on its target and does not merely come close.
    EXPECT_EQ(inspect->secondPos, home + Vector3(-1.3f, -0.7f, 0));
    menu->garragePanel->setActive(true);
    frames(30);
    EXPECT_NEAR(Vector3::distance(inspect->transform().position(), home), 0.5f, 1e-3f);
    frames(120);
    EXPECT_EQ(inspect->transform().position(), inspect->secondPos);
    menu->garragePanel->setActive(false);
    frames(150);
    EXPECT_EQ(inspect->transform().position(), home);
}

TEST_F(GarageCameraTest, APressOnTheInterfaceStartsNoSwipe) {
    // With this query any pointer counts as being over the interface. It is cleared at the end so
    // that it does not outlast the test.
    engine::Input::setPointerOverUiQuery([](int) { return true; });
    swipe(10, 5, false);
    EXPECT_FALSE(inspect->mousePos);
    EXPECT_TRUE(engine::Log::contains("Clicked on the UI"));
    EXPECT_NEAR(yaw(), 20, 1e-2f);
    engine::Input::setPointerOverUiQuery({});
}

TEST_F(CamerasTest, TheCarDrivesOffOncePressedSpace) {
    GameObject* car = GameObject::create("Car");
    car->addComponent<engine::Rigidbody>()->setMass(1000);
    // The wheels are children of the car, so they belong to its rigid body. Each one is expected
    // to get the full enginePower of 300, not a share of it.
    auto* rr = GameObject::create("RR", &car->transform())->addComponent<engine::WheelCollider>();
    auto* rl = GameObject::create("RL", &car->transform())->addComponent<engine::WheelCollider>();
    auto* script = car->addComponent<carScript>();
    script->wheelRR = rr;
    script->wheelRL = rl;
    script->enginePower = 300;
    frames(10);
    EXPECT_FALSE(script->go);
    EXPECT_EQ(rr->motorTorque(), 0);
    ScriptedInput::keyTap(engine::KeyCode::Space);
    frames(3);
    EXPECT_TRUE(script->go);
    EXPECT_EQ(rr->motorTorque(), 300);
    EXPECT_EQ(rl->motorTorque(), 300);
    // The tap is long over by now, so torque that is still applied shows that go stays set after
    // one press.
    frames(30);
    EXPECT_EQ(rl->motorTorque(), 300) << "it keeps driving after Space is let go";
}

} // namespace
