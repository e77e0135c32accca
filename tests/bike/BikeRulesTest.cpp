// The controller's rules one at a time, on bike 0 in a bare scene: gears and
// engine RPM, the springs, flip counting, the lean release, the reverse toggle,
// the jump that never lifted, landings that vibrate, and the field tables.
#include "tests/bike/RideScene.h"

#include <gtest/gtest.h>

#include "game/bike/BikeTemplateTypes.h"
#include "platform/core/Instantiate.h"
#include "platform/core/TemplateFile.h"
#include "platform/physics/PhysicsTemplateTypes.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderTemplateTypes.h"
#include "platform/ui/UiTemplateTypes.h"

#include <string>
#include <vector>

namespace bike_test {
namespace {

using engine::KeyCode;
using engine::ScriptedInput;

// The bike's rotation turned `noseUp` degrees from level on its heading.
Quaternion pitched(float noseUp, bool headingPlusX = true) {
    // Positive rotation about world z lifts a nose that points along +x but drops one that points
    // along -x, so the second branch negates the angle. The heading turn stands on the right of
    // the product and is applied first, which keeps the pitch in the vertical plane the bike rides
    // in.
    return headingPlusX ? Quaternion::euler(0, 0, noseUp) * Quaternion::euler(0, 90, 0)
                        : Quaternion::euler(0, 0, -noseUp) * Quaternion::euler(0, 270, 0);
}

// A bike hanging in the air with no gravity: each step the test sets its rotation by hand.
struct Hanging : RideScene {
    // Gravity goes off before the first tick, so the bike is still at 50 m when the test starts
    // turning it and no wheel touches anything. That tick creates the components, and the steps
    // after it can be counted exactly.
    explicit Hanging(bool headingPlusX = true) {
        buildBike({0, 50, 0}, headingPlusX);
        body().setUseGravity(false);
        engine.tick(kStep); // creation
    }
    // One physics step with the bike turned this far.
    void stepAt(float noseUp, bool headingPlusX = true) {
        // The rotation is written before the tick so that the controller sees exactly this pose.
        // Spin left from an earlier step is cleared, otherwise physics would turn the bike further
        // than the angle asked for.
        bike->transform().setRotation(pitched(noseUp, headingPlusX));
        body().setAngularVelocity(Vector3::zero());
        engine.tick(kStep);
    }
};

TEST(BikeRulesTest, EngineRpmAndGears) {
    // Ratios fall as the gear index rises, so a higher index gives lower engine RPM at the same
    // wheel speed. Both searches in the table below depend on this order.
    const std::vector<float> ratios{45, 30, 22, 17, 14};
    struct Case {
        const char* name;
        float engineRpm, wheelRpm;
        // Indices into the ratios from 0, so 4 is top gear.
        int current, expected;
    };
    // Limits of bike 0: up at 9000, down at 3500.
    const std::vector<Case> cases = {
        {"between the limits the gear stays", 6000, 200, 1, 1},
        {"at the top: the lowest gear under it (30 x 300 is not under 9000)", 9000, 300, 0, 2},
        {"at the top at speed: straight to the gear that fits", 9000, 600, 0, 4},
        {"at the top in top gear with none under it: unchanged", 9000, 700, 4, 4},
        {"at the bottom: the highest gear over it", 3000, 200, 4, 2},
        {"at the bottom at a standstill: unchanged", 0, 0, 3, 3},
        {"exactly at the bottom counts as at it", 3500, 100, 4, 0},
    };
    // The gear is judged by wheel RPM times ratio. At 600 wheel RPM index 3 gives 17 x 600 =
    // 10200, too high, and index 4 gives 8400, so the shift skips straight to 4. Going down at
    // 200, index 4 gives 2800 and index 3 gives 3400, both under 3500, while index 2 gives 4400
    // and is taken.
    for (const Case& c : cases)
        EXPECT_EQ(BikeController::shiftedGear(c.engineRpm, c.wheelRpm, ratios, c.current, 9000, 3500), c.expected)
            << c.name;

    struct RpmCase {
        const char* name;
        float wheelRpm, ratio, expected;
    };
    // The redline is 8000 and the top 9000. 200 x 40 is exactly 8000 and is shown as it is, while
    // 210 x 40 = 8400 jumps to 9000 instead of stopping at 8000. That 9000 is also the up limit in
    // the gear table above.
    const std::vector<RpmCase> rpms = {
        {"wheel times ratio", 100, 45, 4500},
        {"at the redline it still shows", 200, 40, 8000},
        {"past the redline it shows the top", 210, 40, 9000},
        {"backwards reads negative", -20, 45, -900},
    };
    for (const RpmCase& c : rpms) EXPECT_FLOAT_EQ(BikeController::engineRpm(c.wheelRpm, c.ratio, 8000, 9000), c.expected) << c.name;
}

// The spring gains 500 N/m a step from 0, so 35000 takes 35000 / 500 = 70 steps. The run lasts 75
// steps so that the last five show the climb has stopped.
TEST(BikeRulesTest, FrontSpringCollapsesAtTheStartAndRecoversIn70Steps) {
    RideScene scene;
    scene.flat();
    scene.buildBike({0, 0, 0});
    std::vector<float> strengths;
    for (int i = 0; i < 75; ++i) {
        scene.engine.tick(kStep);
        strengths.push_back(scene.bike->coll_frontWheel->suspensionSpring().spring);
    }
    EXPECT_EQ(strengths[0], 500.0f) << "collapsed to 0 and raised once in the first step";
    // Exact comparison works here because multiples of 500 of this size are represented exactly in
    // a float.
    const auto back = std::find(strengths.begin(), strengths.end(), 35000.0f);
    ASSERT_NE(back, strengths.end());
    EXPECT_EQ(back - strengths.begin() + 1, 70) << "steps until the normal 35000 N/m";
    EXPECT_EQ(strengths.back(), 35000.0f) << "and no further";
    EXPECT_EQ(scene.bike->normalFrontSuspSpring, 35000);
}

// At full throttle the stiffening is 500 N/m for each degree of nose up, capped at 20000: 10
// degrees give 5000, and 40 degrees reach the cap. Otherwise a spring above normal loses 500 a
// step with no stop at normal, so 200 above becomes 300 below.
TEST(BikeRulesTest, RearSpringStiffensInAFullThrottleWheelieAndRelaxes) {
    struct Case {
        const char* name;
        float noseUp;        // degrees
        float vertical;      // the hub's throttle in that step
        float before, after; // N/m above normal
    };
    const std::vector<Case> cases = {
        {"10 degrees nose up at full throttle", 10, 1, 0, 5000},
        {"40 degrees: the cap", 40, 1, 0, 20000},
        {"50 degrees: still the cap", 50, 1, 0, 20000},
        {"level: no stiffening, nothing to relax", 0, 1, 0, 0},
        {"nose down: no stiffening", -10, 1, 0, 0},
        {"nitro's 0.9 is not full throttle: it relaxes", 10, 0.9f, 5000, 4500},
        {"off the throttle it relaxes by 500", 10, 0, 5000, 4500},
        {"the last drop may end below normal and stays", 0, 0, 200, -300},
        {"below normal it stays", 0, 0, -300, -300},
    };
    for (const Case& c : cases) {
        // A new bike for each case, because the spring strength carries over from step to step and
        // would leak into the next row.
        Hanging scene;
        // Only the strength is changed in the copy that is read back, so the spring's other
        // settings stay as the bike was built.
        engine::JointSpring spring = scene.bike->coll_rearWheel->suspensionSpring();
        spring.spring = 35000 + c.before;
        scene.bike->coll_rearWheel->setSuspensionSpring(spring);
        scene.hub->Vertical = c.vertical;
        scene.stepAt(c.noseUp);
        EXPECT_FLOAT_EQ(scene.bike->coll_rearWheel->suspensionSpring().spring, 35000 + c.after) << c.name;
    }
}

// A flip is counted on the way past about 117 degrees, not on returning: the row that ends at 120
// already has its second flip. After that the count stays locked until the bike is within about 8
// degrees of level, so 20 does not free it and 5 does. A full loop ends level, which frees it for
// the next one.
TEST(BikeRulesTest, FlipsCountOncePerTurnPastTheMark) {
    struct Case {
        const char* name;
        std::vector<float> waypoints; // degrees nose up, passed through in 5 degree steps
        bool headingPlusX, crashed;
        int back, front;
    };
    const std::vector<Case> cases = {
        {"a loop nose up from level: one back flip", {0, 360}, true, false, 1, 0},
        {"a loop nose down: one front flip", {0, -360}, true, false, 0, 1},
        {"past 117 degrees and back counts", {0, 120, 0}, true, false, 1, 0},
        {"115 degrees and back counts nothing", {0, 115, 0}, true, false, 0, 0},
        {"two loops count two", {0, 720}, true, false, 2, 0},
        {"a second try without coming back level counts nothing", {0, 120, 20, 120, 0}, true, false, 1, 0},
        {"coming back within 8 degrees arms it again", {0, 120, 5, 120}, true, false, 2, 0},
        {"heading along -x, nose up is still a back flip", {0, 360}, false, false, 1, 0},
        {"heading along -x, nose down a front flip", {0, -360}, false, false, 0, 1},
        {"crashed: nothing counts", {0, 360}, true, true, 0, 0},
    };
    for (const Case& c : cases) {
        Hanging scene(c.headingPlusX);
        // This flag is static and outlives the scene, so it is put back to false at the end of
        // each case.
        BikeController::crashed = c.crashed;
        for (size_t i = 0; i + 1 < c.waypoints.size(); ++i) {
            const float from = c.waypoints[i], to = c.waypoints[i + 1];
            // Small steps matter, since a jump from 0 straight to 360 would show the controller
            // only level poses. A loop makes 360 / 5 = 72 steps, and a climb to 120 goes from 115,
            // under the mark, to 120, over it.
            const int n = static_cast<int>(std::fabs(to - from) / 5);
            // Both ends of a leg are included, so a turning point is held for two steps. That must
            // not count twice. Consecutive waypoints have to differ, because n is the divisor.
            for (int k = 0; k <= n; ++k) scene.stepAt(from + (to - from) * float(k) / float(n), c.headingPlusX);
        }
        EXPECT_EQ(scene.backFlips(), c.back) << c.name;
        EXPECT_EQ(scene.frontFlips(), c.front) << c.name;
        BikeController::crashed = false;
    }
}

// The expected numbers are sin(angle / 2) x 0.7071, the second factor coming from the quarter turn
// of the heading. For 116.3 degrees that is 0.849 x 0.7071 = 0.6. The value must have the same
// sign for nose up on either heading, or back and front flips would swap along -x.
TEST(BikeRulesTest, FlipValueMatchesTheQuaternionMarks) {
    struct Case {
        float noseUp;
        float expected;
    };
    // 0.6 is about 116 degrees, 0.2 about 33, 0.05 about 8 (the marks flips and leans use).
    for (const Case& c : std::vector<Case>{{0, 0}, {116.3f, 0.6f}, {-116.3f, -0.6f}, {32.9f, 0.2f}, {8.1f, 0.05f}}) {
        EXPECT_NEAR(BikeController::flipValue(pitched(c.noseUp)), c.expected, 2e-3f) << c.noseUp;
        EXPECT_NEAR(BikeController::flipValue(pitched(c.noseUp, false)), c.expected, 2e-3f) << c.noseUp << " along -x";
    }
}

// A lean is released only by turning in its own direction, which is why 60 degrees the other way
// leaves it held. The angles of 30 and 34 sit on either side of the 33 degree mark, and checkStart
// suspends the release altogether.
TEST(BikeRulesTest, LeanFlagsLetGoPast33DegreesUnlessTheZoneSaysFlip) {
    struct Case {
        const char* name;
        bool left;           // else right
        float counterClockwise; // degrees the bike has turned on screen
        bool headingPlusX, checkStart;
        bool stillHeld;
    };
    const std::vector<Case> cases = {
        {"left at 30 degrees keeps leaning", true, 30, true, false, true},
        {"left at 34 degrees lets go", true, 34, true, false, false},
        {"left past it in a flip zone keeps leaning", true, 60, true, true, true},
        {"left turned the other way keeps leaning", true, -60, true, false, true},
        {"right at 30 degrees clockwise keeps leaning", false, -30, true, false, true},
        {"right at 34 degrees clockwise lets go", false, -34, true, false, false},
        {"left along -x lets go the same way round", true, 34, false, false, false},
    };
    for (const Case& c : cases) {
        Hanging scene(c.headingPlusX);
        GameConfig::checkStart = c.checkStart;
        (c.left ? RideLink::bare().flags.left : RideLink::bare().flags.right) = true;
        // This frame must come before the turn, so that the lean is already under way when the
        // angle is reached.
        scene.frames(1); // the hub takes the flag
        // The table gives the turn as seen on screen, while stepAt wants nose up. The two agree
        // along +x and are opposite along -x, so there a counterclockwise 34 becomes 34 degrees
        // nose down.
        scene.stepAt(c.headingPlusX ? c.counterClockwise : -c.counterClockwise, c.headingPlusX);
        const RideFlags f = RideLink::flags();
        EXPECT_EQ(c.left ? f.left : f.right, c.stillHeld) << c.name;
    }
}

TEST(BikeRulesTest, ReverseTogglesOnlyAtARoundedStandstill) {
    struct Case {
        const char* name;
        float speed; // m/s along x when the request arrives
        bool reverseOn;
    };
    const std::vector<Case> cases = {
        {"at rest", 0, true},
        {"0.049 km/h reads 0.0", 0.0135f, true},
        {"0.052 km/h reads 0.1", 0.0145f, false},
        {"riding", 5, false},
    };
    for (const Case& c : cases) {
        RideScene scene;
        scene.flat();
        scene.buildBike({0, 0, 0});
        // The bike settles on its springs first. Any leftover movement is then replaced by the
        // speed of the case, which makes the tiny values meaningful.
        scene.seconds(2);
        scene.body().setVelocity({c.speed, 0, 0});
        scene.hub->reverse = true;
        scene.engine.tick(kStep);
        EXPECT_EQ(scene.bike->isReverseOn, c.reverseOn) << c.name;
        // Checked for refused requests too: one that lingered would switch reverse on later, when
        // the bike came to a stop.
        EXPECT_FALSE(scene.hub->reverse) << c.name << ": the request lasts one frame";
    }
}

TEST(BikeRulesTest, AJumpThatNeverLiftsTheBikeIsLetGoOnceItHasStoodAWhile) {
    RideScene scene;
    scene.flat();
    scene.buildBike({0, 0, 0});
    scene.seconds(2);
    // A roof 2 cm over the bike: the push cannot take the wheels off the ground.
    scene.piece("Roof", {-3, 1.3f, 0}, {3, 1.3f, 0}, 0.2f); // its underside at 1.1 m
    ScriptedInput::keyTap(KeyCode::W);
    scene.frames(2);
    // Without this the final check would also pass if the jump had never begun.
    ASSERT_TRUE(RideLink::isJump());
    EXPECT_TRUE(scene.bothDown()) << "the roof holds it down";
    // The wheels stay down, so no landing can end this jump and only the time limit can. The extra
    // 0.1 s gets past the exact moment of release.
    scene.seconds(BikeController::kJumpReleaseSeconds + 0.1f);
    EXPECT_FALSE(RideLink::isJump()) << "the next jump may go";
}

TEST(BikeRulesTest, AJumpInTheAirStaysUnderWayUntilTheLanding) {
    RideScene scene;
    scene.flat();
    scene.buildBike({0, 0, 0});
    scene.seconds(2);
    ScriptedInput::keyTap(KeyCode::W);
    bool airborne = false, heldInAir = true;
    // The bike starts with both wheels down, so the stop condition has to wait for airborne or the
    // run would end at once. heldInAir can only go from true to false, so a single step in the air
    // without the jump flag fails the test.
    scene.runUntil([&] { return airborne && scene.bothDown(); }, 3, [&] {
        if (scene.bike->isFrontWheelInAir && scene.bike->isRearWheelInAir) {
            airborne = true;
            heldInAir = heldInAir && RideLink::isJump();
        }
    });
    EXPECT_TRUE(airborne);
    EXPECT_TRUE(heldInAir) << "a second jump stays off while in the air";
    scene.frames(2);
    EXPECT_FALSE(RideLink::isJump()) << "landing lets it go";
}

// Air time follows from free fall, the square root of 2 x height / 9.81: 9 m takes about 1.35 s
// and 13 m about 1.63 s, on either side of the 1.5 s limit.
TEST(BikeRulesTest, LandingAfterASecondAndAHalfInTheAirVibratesOnce) {
    struct Case {
        const char* name;
        float height;  // metres the bike drops
        bool vibration; // the player's setting
        int vibrations;
    };
    const std::vector<Case> cases = {
        {"1.4 s in the air: none", 9, true, 0},
        {"1.6 s in the air: one", 13, true, 1},
        {"1.6 s with vibration off: none", 13, false, 0},
    };
    for (const Case& c : cases) {
        RideScene scene;
        GameConfig::vibraonoff = c.vibration;
        scene.flat();
        scene.buildBike({0, c.height, 0});
        // Three seconds cover the fall and more than a second after it, so a bounce that vibrated
        // again would show in the count.
        scene.seconds(3);
        EXPECT_EQ(engine::Device::vibrationCount(), c.vibrations) << c.name;
    }
}

// The tyres start white, so even the black rows prove that the controller has set a colour. On the
// rear wheel the brake wins over the throttle, and black is left when neither is on.
TEST(BikeRulesTest, WheelTintsShowWhatTheControllerDoes) {
    using engine::Color;
    struct Case {
        const char* name;
        float vertical;
        bool rearBrake;
        Color front, rear;
    };
    const std::vector<Case> cases = {
        {"idle: both black", 0, false, Color::black(), Color::black()},
        {"throttle: rear green", 0.5f, false, Color::black(), Color::green()},
        {"rear brake: rear red", 0, true, Color::black(), Color::red()},
        {"coasting with the front down: front red", -0.5f, false, Color::red(), Color::black()},
        {"throttle and brake: the brake shows", 0.5f, true, Color::black(), Color::red()},
    };
    for (const Case& c : cases) {
        RideScene scene;
        scene.flat();
        scene.buildBike({0, 0, 0});
        for (engine::GameObject* mesh : {scene.bike->meshFrontWheel.get(), scene.bike->meshRearWheel.get()})
            mesh->addComponent<engine::MeshRenderer>()->setSharedMaterial(engine::Material::create("tyre", Color::white()));
        // The wheels must be on the ground before the inputs are set, because the red front tint
        // depends on the front wheel being down.
        scene.seconds(1);
        scene.hub->Vertical = c.vertical;
        scene.hub->rearBrakeOn = c.rearBrake;
        scene.engine.tick(kStep);
        auto colour = [](const BikeController::ObjectRef& mesh) {
            return mesh->getComponent<engine::MeshRenderer>()->material()->color;
        };
        EXPECT_EQ(colour(scene.bike->meshFrontWheel), c.front) << c.name;
        EXPECT_EQ(colour(scene.bike->meshRearWheel), c.rear) << c.name;
    }
}

TEST(BikeRulesTest, BothComponentsKeepEveryFieldThroughInstantiate) {
    RideScene scene;
    engine::UiTemplateTypes::registerAll();
    engine::PhysicsTemplateTypes::registerAll();
    engine::RenderTemplateTypes::registerAll();
    BikeTemplateTypes::registerAll();
    for (const std::string type : {"BikeController", "controlHub"}) {
        SCOPED_TRACE(type);
        // The probe is inactive, so its scripts do not run and change the values being compared.
        // The Target child carries a body, a wheel and a component of the tested type, which gives
        // reference fields something to point at.
        auto templ = engine::TemplateFile::fromJson(
            R"({"name": "Probe", "active": false, "components": [{"type": ")" + type +
                R"("}], "children": [{"name": "Target", "components": [{"type": "Rigidbody"}, {"type": "WheelCollider"}, {"type": ")" +
                type + R"("}]}]})",
            "bike.json");
        ASSERT_NE(templ, nullptr);
        engine::Component& original = *templ->components().back();
        ASSERT_TRUE(original.fields().describes(typeid(original)));
        GameObject& target = *templ->findChild("Target");
        for (const engine::FieldPtr& f : original.fields().fields()) {
            // Each stored field is moved off its present value first. Otherwise a field that the
            // copy lost would still match by having its default.
            if (f->inData()) EXPECT_TRUE(f->vary(original, target)) << f->name();
        }
        GameObject* copy = engine::instantiate(*templ);
        const engine::Component& copied = *copy->components().back();
        for (const engine::FieldPtr& f : original.fields().fields()) {
            std::string text = f->write(copied).dump();
            // The copy's root is named "Probe(Clone)", 12 characters, and that name appears in the
            // text of references. It is cut back to "Probe" so that a reference to the matching
            // object in the copy compares equal.
            for (size_t at; (at = text.find("Probe(Clone)")) != std::string::npos;) text.replace(at, 12, "Probe");
            EXPECT_EQ(text, f->write(original).dump()) << f->name();
        }
    }
}

} // namespace
} // namespace bike_test
