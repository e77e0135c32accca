// How bike 0 rides on a small fixture track, with the keys a player presses:
// it rests still, reaches its top speed and brakes to a stop, pulls a wheelie,
// flips off a ramp and lands, takes a 3 m drop, and never sinks into the track.
#include "BikeFixture.h"

#include <algorithm>
#include <cstdio>

namespace bike_test {
namespace {

using engine::KeyCode;
using engine::ScriptedInput;

constexpr float kSettle = 2.0f; // seconds: the front spring recovers from its start-of-attempt collapse

class RideFeelTest : public BikeFixture {};

TEST_F(RideFeelTest, Probe) {
    flat();
    buildBike({0, 0, 0});
    seconds(kSettle);
    const Vector3 rest = position();
    float shake = 0;
    for (int i = 0; i < 600; ++i) {
        frames(1);
        shake = std::max(shake, body().angularVelocity().magnitude());
    }
    std::printf("creep %.4f m, shake %.4f rad/s, ground %d %d, y %.3f\n", (position() - rest).magnitude(), shake,
                bike->isFrontWheelInAir, bike->isRearWheelInAir, position().y);
    ScriptedInput::keyDown(KeyCode::Space);
    for (int s = 1; s <= 20; ++s) {
        seconds(1);
        std::printf("t %d  %.1f km/h  x %.1f  gear %d rpm %.0f  pitch %.1f front air %d\n", s, speedKmh(), position().x,
                    bike->CurrentGear, bike->EngineRPM, noseUp(), bike->isFrontWheelInAir);
    }
    ScriptedInput::keyUp(KeyCode::Space);
    ScriptedInput::keyDown(KeyCode::S);
    const float x0 = position().x;
    float t = 0;
    while (speedKmh() > 0.5f && t < 30) {
        frames(1);
        t += kFrame;
    }
    std::printf("brake: %.1f m in %.1f s, pitch %.1f\n", position().x - x0, t, noseUp());
}

} // namespace
} // namespace bike_test
namespace bike_test {
namespace {
TEST_F(RideFeelTest, ProbeStunts) {
    flat();
    buildBike({0, 0, 0});
    seconds(kSettle);
    // jump at rest
    const float y0 = position().y;
    ScriptedInput::keyDown(KeyCode::W);
    float top = y0;
    for (int i = 0; i < 120; ++i) { frames(1); top = std::max(top, position().y); }
    ScriptedInput::keyUp(KeyCode::W);
    std::printf("jump at rest: %.2f m, isJump %d\n", top - y0, RideLink::isJump());
    // wheelie
    ScriptedInput::keyDown(KeyCode::Space);
    seconds(1);
    ScriptedInput::keyDown(KeyCode::A);
    float most = 0; int airFrames = 0;
    for (int i = 0; i < 300; ++i) { frames(1); most = std::max(most, noseUp()); airFrames += bike->isFrontWheelInAir; if (i % 10 == 0) std::printf("  nose %.1f front air %d left %d  %.1f km/h\n", noseUp(), bike->isFrontWheelInAir, RideLink::flags().left, speedKmh()); }
    std::printf("wheelie: most %.1f deg, front in air %d frames\n", most, airFrames);
    ScriptedInput::keyUp(KeyCode::A);
    ScriptedInput::keyUp(KeyCode::Space);
    seconds(3);
}
TEST_F(RideFeelTest, ProbeFlip) {
    flat();
    piece("Ramp", {30, 0, 0}, {36, 2.5f, 0});
    buildBike({0, 0, 0});
    seconds(kSettle);
    GameConfig::checkStart = true;
    ScriptedInput::keyDown(KeyCode::Space);
    runUntil([&] { return position().x > 36 && bike->isFrontWheelInAir && bike->isRearWheelInAir; }, 20);
    std::printf("takeoff at %.1f km/h\n", speedKmh());
    ScriptedInput::keyDown(KeyCode::A);
    float turned = 0, last = noseUp(); float t = 0;
    bool released = false;
    runUntil([&] { return bothDown() && t > 0.3f; }, 5, [&] {
        t += kFrame;
        float n = noseUp(); float d = n - last; if (d > 180) d -= 360; if (d < -180) d += 360; turned += d; last = n;
        if (!released && turned > 290) { ScriptedInput::keyUp(KeyCode::A); released = true; std::printf("  release at t %.2f\n", t);}
    });
    std::printf("air %.2f s, turned %.0f, back %d front %d, nose %.1f\n", t, turned, RideLink::backFlips(), RideLink::frontFlips(), noseUp());
    seconds(1);
    std::printf("after 1 s: nose %.1f both down %d y %.2f\n", noseUp(), bothDown(), position().y);
}
}
}
namespace bike_test {
namespace {
TEST_F(RideFeelTest, ProbeRest) {
    flat();
    buildBike({0, 0, 0});
    for (int i = 0; i < 300; ++i) {
        if (i == 150) ScriptedInput::keyDown(KeyCode::Space);
        frames(1);
        if (i % 10 == 0) {
            engine::WheelHit hf, hr;
            bool gf = bike->coll_frontWheel->getGroundHit(hf), gr = bike->coll_rearWheel->getGroundHit(hr);
            Vector3 pf, pr; Quaternion q;
            bike->coll_frontWheel->getWorldPose(pf, q); bike->coll_rearWheel->getWorldPose(pr, q);
            std::printf("f %d nose %.2f y %.3f  front g%d %.0f N spring %.0f pose y %.3f | rear g%d %.0f N spring %.0f pose y %.3f | air %d %d com %.2f %.2f\n", i, noseUp(), position().y,
                gf, hf.force, bike->coll_frontWheel->suspensionSpring().spring, pf.y, gr, hr.force, bike->coll_rearWheel->suspensionSpring().spring, pr.y,
                bike->isFrontWheelInAir, bike->isRearWheelInAir, body().centerOfMass().y, body().centerOfMass().z);
        }
    }
}
}
}
namespace bike_test {
namespace {
TEST_F(RideFeelTest, ProbeRay) {
    flat();
    frames(2);
    int miss = 0;
    for (int i = 0; i < 200; ++i) {
        engine::RaycastHit h;
        float x = -0.7f + i * 0.01f;
        bool t = engine::Physics::raycast({x, 0.455f, 0}, {0, -1, 0}, 0.58f, h);
        if (!t || std::fabs(h.distance - 0.455f) > 0.001f) { ++miss; if (miss < 10) std::printf("x %.3f touched %d dist %.4f\n", x, t, h.distance); }
    }
    std::printf("bad %d of 200\n", miss);
    GameObject* small = piece("Small", {-5, 0, 5}, {5, 0, 5});
    (void)small;
}
}
}
