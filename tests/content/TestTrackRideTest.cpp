// Riding the stand-in bike on the test track with scripted keys: it drives,
// brakes, leans, hops, restarts, and the finish line fires once and returns
// to the menu.
#include "SceneFixture.h"

#include "content/scenes/TestTrackFinish.h"
#include "content/scenes/TestTrackHud.h"
#include "content/scenes/TestTrackLayout.h"
#include "content/scenes/TestTrackRider.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/kit/EngineSoundSynth.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content_test {
namespace {

using content::TestTrackLayout;
using content::TestTrackRider;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector3;

constexpr float kSettle = 0.5f; // seconds for the bike to sit down on its springs

// Each test starts on the loaded gameplay scene with the bike already settled, so the ride clock
// has run for kSettle before the test body begins. Times expected below include that half second.
class TestTrackRideTest : public SceneFixture {
protected:
    void SetUp() override {
        load(SceneIndex::Gameplay);
        bike = rider();
        ASSERT_NE(bike, nullptr);
        run(kSettle);
    }
    Vector3 position() const { return bike->transform().position(); }
    engine::Rigidbody& body() const { return *bike->body; }
    bool grounded() const { return bike->frontWheel->isGrounded() && bike->rearWheel->isGrounded(); }
    // Height of the body's origin above the road under it.
    float clearance() const { return position().y - TestTrackLayout::surfaceHeight(position().x); }
    // A missing object or one without a Text yields a marker string, so a comparison fails with a
    // readable value instead of following a null pointer.
    std::string text(const char* path) const {
        engine::GameObject* o = engine::GameObject::find(path);
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text() : "<missing>";
    }
    // Puts the bike somewhere on the track, level, moving along +x.
    void place(float x, float speed) {
        // The height is taken from the track at x, so the bike can be put down on a ramp as well
        // as on the flat. The spawn rotation undoes whatever pitch it had.
        bike->transform().setPositionAndRotation({x, TestTrackLayout::surfaceHeight(x) + 0.85f, 0}, bike->spawnRotation);
        // Both velocities are overwritten, since motion left from before the move would otherwise
        // carry on from the new place.
        body().setVelocity({speed, 0, 0});
        body().setAngularVelocity(Vector3::zero());
    }
    // Found anew in SetUp. It belongs to the gameplay scene, so tests that end in the menu look at
    // the scene index, not at the bike, once the scene has changed.
    TestTrackRider* bike = nullptr;
};

TEST_F(TestTrackRideTest, ThrottleDrivesForwardOnItsWheelsAndTheHudFollows) {
    const Vector3 start = position();
    EXPECT_TRUE(grounded()) << "it stands on both wheels at the start";
    ScriptedInput::keyDown(KeyCode::Up);
    // The extremes are sampled after each tick, because a dip or a tilt that has recovered by the
    // end would not show in the final state. Each starts at a value the first real sample can
    // replace.
    float lowestClearance = 1e9f, lowestUp = 1, widestZ = 0;
    for (int i = 0; i < 300; ++i) {
        engine.tick(kFrame);
        lowestClearance = std::min(lowestClearance, clearance());
        lowestUp = std::min(lowestUp, bike->transform().up().y);
        widestZ = std::max(widestZ, std::fabs(position().z));
    }
    EXPECT_GT(position().x - start.x, 20.0f) << "five seconds of throttle";
    EXPECT_GT(lowestClearance, 0.3f) << "never sinks into the track";
    EXPECT_GT(lowestUp, 0.8f) << "never tips far, let alone flips";
    EXPECT_LT(widestZ, 1e-3f) << "stays in the x-y plane";
    EXPECT_GT(bike->rearWheel->rpm(), 0.0f);
    // The shown speed is the body's, in km/h with one decimal.
    const float shown = std::stof(text("Canvas/Speed"));
    // Rounding to one decimal can be off by 0.05 km/h; the rest of the 0.06 is room for float
    // error. The factor 3.6 turns metres per second into km/h: 10 m/s reads 36.0.
    EXPECT_NEAR(shown, body().velocity().magnitude() * 3.6f, 0.06f) << text("Canvas/Speed");
    EXPECT_NE(text("Canvas/Speed").find(" km/h"), std::string::npos);
    // 300 ticks are five seconds; with the half second of SetUp the clock is near 5.5 s, and the
    // fraction is dropped.
    EXPECT_EQ(text("Canvas/Time"), "00:05");
    // The engine note follows the rear wheel and the open throttle.
    engine::EngineSoundSynth& sound = *bike->engineSound;
    EXPECT_GT(sound.currentRpm(), 3 * sound.idleRpm());
    EXPECT_GT(sound.throttle(), 0.95f);
}

TEST_F(TestTrackRideTest, BrakeBringsTheBikeToAStopAndHoldsIt) {
    ScriptedInput::keyDown(KeyCode::Up);
    run(4);
    // Without real speed to lose, the stopping check below would prove little.
    ASSERT_GT(body().velocity().x, 10.0f);
    // The throttle is let go before the brake goes down, so the stop is the brake's doing and the
    // engine can fall back to idle.
    ScriptedInput::keyUp(KeyCode::Up);
    ScriptedInput::keyDown(KeyCode::Down);
    EXPECT_TRUE(runUntil([&] { return body().velocity().magnitude() < 0.05f; }, 5)) << "stops within 5 s";
    run(0.5f);  // the fork springs back from the nose-dive
    const float stoppedAt = position().x;
    run(1);
    EXPECT_NEAR(position().x, stoppedAt, 0.01f) << "and stays stopped";
    EXPECT_GT(bike->transform().up().y, 0.8f) << "without going over the bars";
    EXPECT_FLOAT_EQ(bike->engineSound->currentRpm(), bike->engineSound->idleRpm()) << "the engine idles";
    EXPECT_LT(bike->engineSound->throttle(), 0.01f);
    ScriptedInput::keyUp(KeyCode::Down);
}

TEST_F(TestTrackRideTest, DrawnWheelsSitOnTheRoadUnderTheAxlesAndSpin) {
    struct Case {
        const char* mesh;
        float axleZ;  // the axle along the bike, metres from the body's origin
    };
    const std::vector<Case> cases = {{"FrontWheelMesh", 0.7f}, {"RearWheelMesh", -0.7f}};
    engine::Transform* meshes[2] = {};
    for (size_t i = 0; i < cases.size(); ++i) {
        meshes[i] = bike->transform().find(cases[i].mesh);
        ASSERT_NE(meshes[i], nullptr) << cases[i].mesh;
    }
    ScriptedInput::keyDown(KeyCode::Up);
    run(1);
    ScriptedInput::keyUp(KeyCode::Up);
    // Taken after the throttle is released, so the turn measured below comes from wheels that are
    // rolling freely.
    engine::Quaternion before[2] = {meshes[0]->rotation(), meshes[1]->rotation()};
    for (int f = 0; f < 3; ++f) engine.tick(kFrame);  // at least two physics steps
    for (size_t i = 0; i < cases.size(); ++i) {
        const Vector3 at = meshes[i]->position();
        const Vector3 axle = bike->transform().transformPoint({0, 0, cases[i].axleZ});
        EXPECT_NEAR(at.x, axle.x, 0.1f) << cases[i].mesh << ": under its axle";
        EXPECT_LT(at.y, axle.y) << cases[i].mesh << ": below the body, on the suspension";
        EXPECT_NEAR(at.y - TestTrackLayout::surfaceHeight(at.x), 0.33f, 0.04f) << cases[i].mesh << ": on the road";
        EXPECT_NEAR(at.z, 0.0f, 1e-3f) << cases[i].mesh;
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // below 0.999 means a turn of more than about 5 degrees. The absolute value is needed
        // because q and -q are the same rotation.
        EXPECT_LT(std::fabs(engine::Quaternion::dot(before[i], meshes[i]->rotation())), 0.999f)
            << cases[i].mesh << ": spins while rolling";
    }
}

TEST_F(TestTrackRideTest, LeanTurnsTheBikeInTheAirAndShiftsItsWeightOnTheGround) {
    struct Case {
        KeyCode key;
        float pitchSign;  // +1 nose up
        const char* name;
    };
    const std::vector<Case> cases = {
        {KeyCode::Left, +1, "Left leans back"},
        {KeyCode::A, +1, "A leans back"},
        {KeyCode::Right, -1, "Right leans forward"},
        {KeyCode::D, -1, "D leans forward"},
    };
    for (const Case& c : cases) {
        // A fresh start for each key: the pitch and speed left by the previous case's hop would
        // blur the next measurement.
        bike->respawn();
        run(kSettle);
        ASSERT_TRUE(grounded()) << c.name;
        // On the ground: the centre of mass moves towards the leaned side.
        ScriptedInput::keyDown(c.key);
        run(0.1f);
        const float shift = body().centerOfMass().z - bike->centreOfMass.z;
        // The bike's front is at +z, so leaning back moves the centre of mass to negative z while
        // pitchSign is +1. The minus makes a correct shift positive in both directions: -0.15 * -1
        // = 0.15.
        EXPECT_GT(shift * -c.pitchSign, 0.1f) << c.name;
        // In the air: a hop, then the bike pitches the same way.
        ScriptedInput::keyTap(KeyCode::W);
        // The lean key stays down through the hop, so the same input is seen first on the ground
        // and then in the air. Both wheels must be off, as one wheel still touching is not yet
        // flight.
        ASSERT_TRUE(runUntil([&] { return !bike->frontWheel->isGrounded() && !bike->rearWheel->isGrounded(); }, 0.5f))
            << c.name << ": the hop leaves the ground";
        run(0.15f);
        // The bike rides along +x with y up, so a positive turn about z lifts the nose.
        EXPECT_GT(body().angularVelocity().z * c.pitchSign, 0.5f) << c.name;
        EXPECT_NEAR(body().centerOfMass().z, bike->centreOfMass.z, 1e-4f) << c.name << ": no shift in the air";
        ScriptedInput::keyUp(c.key);
        run(1);
    }
}

// The controller's trigger is analog: half pulled (past its dead zone) asks the motor for half the torque.
TEST_F(TestTrackRideTest, ThrottleFromKeysAndTriggerDrivesInProportion) {
    using engine::GamepadAxis;
    using engine::Input;
    using engine::InputEvent;
    // One event sets the axis for the whole press, so letting go takes a second event with the
    // value 0.
    auto trigger = [](float value) { Input::queueEvent(InputEvent::gamepadAxisEvent(0, GamepadAxis::RightTrigger, value)); };
    struct Case {
        std::function<void()> press, release;
        float share; // of the full motor torque
        const char* name;
    };
    // A pull counts from the edge of the dead zone. With a zone of 0.1, a pull of 0.55 gives (0.55
    // - 0.1) / (1 - 0.1) = 0.5, and 0.05 gives nothing.
    const std::vector<Case> cases = {
        {[] { ScriptedInput::keyDown(KeyCode::Space); }, [] { ScriptedInput::keyUp(KeyCode::Space); }, 1, "Space"},
        {[&] { trigger(1); }, [&] { trigger(0); }, 1, "trigger pulled fully"},
        {[&] { trigger(0.55f); }, [&] { trigger(0); }, 0.5f, "trigger half pulled"},
        {[&] { trigger(0.05f); }, [&] { trigger(0); }, 0, "trigger resting in its dead zone"},
    };
    float full = 0;
    for (const Case& c : cases) {
        run(kSettle);
        c.press();
        run(0.1f);
        const float torque = bike->rearWheel->motorTorque();
        // Full torque is measured, not written down: the first case supplies it, so a case with
        // share 1 has to stay first in the list.
        if (full == 0) full = torque;
        // If the motor gave no torque at all, the comparison below would hold as 0 against 0; this
        // check rules that out.
        EXPECT_GT(full, 0.0f) << c.name;
        EXPECT_NEAR(torque, c.share * full, 1e-3f * full) << c.name;
        c.release();
        run(0.1f);
        EXPECT_EQ(bike->rearWheel->motorTorque(), 0.0f) << c.name << ": let go";
    }
}

TEST_F(TestTrackRideTest, HopNeedsBothWheelsDown) {
    ScriptedInput::keyTap(KeyCode::W);
    ASSERT_TRUE(runUntil([&] { return body().velocity().y > 2.0f; }, 0.2f)) << "a hop from the ground";
    // Waits until the bike is past the top of its hop. From there a second hop would turn the
    // vertical speed positive again, which the last check would catch.
    ASSERT_TRUE(runUntil([&] { return body().velocity().y < 0; }, 1));
    ScriptedInput::keyTap(KeyCode::W);  // in the air: nothing
    run(0.1f);
    EXPECT_LT(body().velocity().y, 0.0f);
}

TEST_F(TestTrackRideTest, RestartsPutTheBikeBackAtTheStartWithTheClockAtZero) {
    struct Case {
        std::function<void()> leave;
        const char* name;
    };
    const std::vector<Case> cases = {
        {[this] { ScriptedInput::keyTap(KeyCode::Return); run(0.1f); }, "Return"},
        {[this] {
             // Only the position changes; the speed from the ride stays, so the low speed checked
             // below shows that the restart cleared it.
             bike->transform().setPosition({150, -30, 0});  // off the edge of the world
             run(0.1f);
         },
         "a fall off the track"},
    };
    for (const Case& c : cases) {
        ScriptedInput::keyDown(KeyCode::Up);
        run(2);
        ScriptedInput::keyUp(KeyCode::Up);
        // The bike must have left the start first, or being at the start afterwards would prove
        // nothing.
        ASSERT_GT(position().x, bike->spawnPosition.x + 5) << c.name;
        c.leave();
        EXPECT_NEAR(position().x, bike->spawnPosition.x, 0.5f) << c.name;
        EXPECT_LT(body().velocity().magnitude(), 1.0f) << c.name;
        // At most the 0.1 s run inside leave() has passed since the restart, so 0.2 holds only if
        // the clock went back to zero.
        EXPECT_LT(bike->elapsed(), 0.2f) << c.name;
        run(kSettle);
        EXPECT_TRUE(grounded()) << c.name;
    }
}

TEST_F(TestTrackRideTest, EscapeGoesBackToTheMenu) {
    ScriptedInput::keyTap(KeyCode::Escape);
    run(0.1f);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Menu);
}

TEST_F(TestTrackRideTest, FinishFiresOnceShowsTheTimeAndReturnsToTheMenuAfterThreeSeconds) {
    auto* finish = engine.findObjectOfType<content::TestTrackFinish>();
    ASSERT_NE(finish, nullptr);
    // 0.5 s from SetUp plus 11.6 s makes 12.1 s. The last 4 m at 10 m/s add about 0.4 s, so the
    // line is reached near 12.5 s, well inside the twelfth second on either side.
    run(11.6f);  // the clock reads 00:12 at the line
    place(TestTrackLayout::kFinishX - 4, 10);
    ASSERT_TRUE(runUntil([&] { return finish->timesFired() > 0; }, 2)) << "the bike crosses the line";
    EXPECT_EQ(text("Canvas/FinishBanner/Text"), "Finished in 00:12");
    EXPECT_TRUE(bike->finished());
    const float stopped = bike->elapsed();
    // Back over the line (wheels and body again): nothing new.
    place(TestTrackLayout::kFinishX - 3, 8);
    run(2.5f);
    EXPECT_EQ(finish->timesFired(), 1);
    EXPECT_FLOAT_EQ(bike->elapsed(), stopped) << "the clock stopped at the line";
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Gameplay) << "still on the track before 3 s";
    // 2.5 s and 0.6 s make 3.1 s since the finish, just past the three-second wait.
    run(0.6f);
    EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Menu);
}

TEST_F(TestTrackRideTest, HoldingThrottleRidesTheWholeTrackToTheFinish) {
    ScriptedInput::keyDown(KeyCode::Up);
    float lowestUp = 1;
    // The condition doubles as a sampler: it notes the lowest upright value each time it is asked,
    // then reports whether the ride is over.
    const bool finished = runUntil([&] {
        lowestUp = std::min(lowestUp, bike->transform().up().y);
        return bike->finished();
    }, 30);
    EXPECT_TRUE(finished) << "stuck at x = " << position().x;
    // An up.y of 0.5 is a tilt of 60 degrees.
    EXPECT_GT(lowestUp, 0.5f) << "the jumps are landed wheels first";
    ScriptedInput::keyUp(KeyCode::Up);
}

TEST(TestTrackHudTest, RideTimeShowsWholeMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* expected;
        const char* name;
    };
    // 754.5 s is 12 * 60 + 34.5, shown as 12:34. 6000 s would be 100:00, which does not fit two
    // digits and is held at 99:59.
    const std::vector<Case> cases = {
        {0, "00:00", "zero"},
        {12.99f, "00:12", "seconds are truncated, never rounded up"},
        {59.9f, "00:59", "no 00:60"},
        {60, "01:00", "a minute"},
        {754.5f, "12:34", "minutes and seconds"},
        {100 * 60, "99:59", "held at the largest time the clock shows"},
        {-1, "--:--", "negative"},
        {std::nanf(""), "--:--", "not a number"},
        {INFINITY, "--:--", "infinite"},
    };
    for (const Case& c : cases) EXPECT_EQ(content::TestTrackHud::rideTime(c.seconds), c.expected) << c.name;
}

} // namespace
} // namespace content_test
