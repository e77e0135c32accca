// How bike 0 rides on a small fixture track with the keys a player presses:
// it rests still, reaches its top speed and brakes to a stop, pulls a wheelie,
// jumps, flips off a ramp and lands, takes a 3 m drop, and never sinks into the
// track. Each row rides once from a fresh scene and measures one thing.
#include "tests/bike/RideScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bike_test {
namespace {

using engine::KeyCode;
using engine::ScriptedInput;

constexpr float kSettle = 2.0f;    // seconds: the front spring recovers from its start-of-attempt collapse
constexpr float kRampLip = 36;     // metres along x where the fixture's ramp ends
constexpr float kPlankTop = 2.0f;  // metres, the thin plank's top face

class RideFeelScene : public RideScene {
public:
    // Flat ground with the bike settled on it at x = 0.
    void standOnFlat() {
        flat();
        buildBike({0, 0, 0});
        seconds(kSettle);
    }
    // The bike at top speed on the flat, Space held.
    void atTopSpeed() {
        standOnFlat();
        ScriptedInput::keyDown(KeyCode::Space);
        seconds(20);
    }
    // A 22 degree ramp 2.5 m high ending at kRampLip; the run-up starts at x = 0 with Space held
    // and the "CheckStart" zone's flag set; returns once both wheels have left the lip.
    void takeOffRamp() {
        standOnFlat();
        piece("Ramp", {kRampLip - 6, 0, 0}, {kRampLip, 2.5f, 0});
        GameConfig::checkStart = true;
        ScriptedInput::keyDown(KeyCode::Space);
        runUntil([&] { return position().x > kRampLip && bike->isFrontWheelInAir && bike->isRearWheelInAir; }, 20);
    }
    // Holds a lean key in the air until the bike has turned 290 degrees (about 70 to go, as a
    // player lets go seeing the ground come round), then rides on until both wheels are down
    // and one more second. Returns the seconds from take-off to touching down.
    float flipWith(KeyCode lean, float direction) {
        takeOffRamp();
        ScriptedInput::keyDown(lean);
        float turned = 0, last = noseUp(), airTime = 0;
        bool holding = true;
        runUntil([&] { return bothDown(); }, 5, [&] {
            airTime += kFrame;
            float step = noseUp() - last;
            step += step > 180 ? -360.0f : step < -180 ? 360.0f : 0.0f;
            turned += step * direction;
            last = noseUp();
            if (holding && turned > 290) {
                ScriptedInput::keyUp(lean);
                holding = false;
            }
        });
        seconds(1);
        return airTime;
    }
    // The largest |velocity| + |angular velocity| over some seconds.
    float largestMotion(float s) {
        float most = 0;
        for (int i = 0; i < static_cast<int>(s / kFrame); ++i) {
            frames(1);
            most = std::max(most, body().velocity().magnitude() + body().angularVelocity().magnitude());
        }
        return most;
    }
};

struct Ride {
    const char* name;
    const char* unit;
    float low, high;
    std::function<float(RideFeelScene&)> measure;
};

std::vector<Ride> rows() {
    return {
        {"at rest it creeps no more than 1 cm in 10 s", "m", 0, 0.01f,
         [](RideFeelScene& r) {
             r.standOnFlat();
             const Vector3 rest = r.position();
             r.seconds(10);
             return (r.position() - rest).magnitude();
         }},
        {"at rest it does not shake", "m/s + rad/s", 0, 0.01f,
         [](RideFeelScene& r) {
             r.standOnFlat();
             return r.largestMotion(10);
         }},
        {"full throttle on the flat tops out in its band", "km/h", 66, 76,
         [](RideFeelScene& r) {
             r.atTopSpeed();
             return r.speedKmh();
         }},
        {"the brake stops it from top speed within 45 m", "m", 5, 45,
         [](RideFeelScene& r) {
             r.atTopSpeed();
             ScriptedInput::keyUp(KeyCode::Space);
             ScriptedInput::keyDown(KeyCode::S);
             const float from = r.position().x;
             r.runUntil([&] { return r.speedKmh() < 0.5f; }, 15);
             return r.speedKmh() < 0.5f ? r.position().x - from : 1e9f;
         }},
        {"throttle with lean back lifts the front wheel for a while", "s", 0.5f, 4,
         [](RideFeelScene& r) {
             r.standOnFlat();
             ScriptedInput::keyDown(KeyCode::Space);
             r.seconds(1);
             ScriptedInput::keyDown(KeyCode::A);
             float up = 0;
             r.runUntil([] { return false; }, 5, [&] { up += r.bike->isFrontWheelInAir ? kFrame : 0; });
             return up;
         }},
        {"and the wheelie stops short of standing the bike on its tail", "degrees", 20, 60,
         [](RideFeelScene& r) {
             r.standOnFlat();
             ScriptedInput::keyDown(KeyCode::Space);
             r.seconds(1);
             ScriptedInput::keyDown(KeyCode::A);
             float most = 0;
             r.runUntil([] { return false; }, 5, [&] { most = std::max(most, r.noseUp()); });
             return most;
         }},
        {"leaning back at a standstill keeps the front wheel down", "s", 0, 0,
         [](RideFeelScene& r) {
             r.standOnFlat();
             ScriptedInput::keyDown(KeyCode::A);
             float up = 0;
             r.runUntil([] { return false; }, 3, [&] { up += r.bike->isFrontWheelInAir ? kFrame : 0; });
             return up;
         }},
        {"the jump lifts it about a metre", "m", 0.8f, 1.3f,
         [](RideFeelScene& r) {
             r.standOnFlat();
             const float rest = r.position().y;
             ScriptedInput::keyTap(KeyCode::W);
             float top = rest;
             r.runUntil([] { return false; }, 2, [&] { top = std::max(top, r.position().y); });
             return top - rest;
         }},
        {"lean back off the ramp: one back flip", "back flips", 1, 1,
         [](RideFeelScene& r) {
             r.flipWith(KeyCode::A, 1);
             return r.frontFlips() == 0 ? float(r.backFlips()) : -1.0f;
         }},
        {"lean forward off the ramp: one front flip", "front flips", 1, 1,
         [](RideFeelScene& r) {
             r.flipWith(KeyCode::D, -1);
             return r.backFlips() == 0 ? float(r.frontFlips()) : -1.0f;
         }},
        {"a flip off a good ramp takes about a second", "s in the air", 0.8f, 1.6f,
         [](RideFeelScene& r) { return r.flipWith(KeyCode::A, 1); }},
        {"and it lands on both wheels, upright, a second later", "degrees from level", -15, 15,
         [](RideFeelScene& r) {
             r.flipWith(KeyCode::A, 1);
             return r.bothDown() ? r.noseUp() : 999.0f;
         }},
        {"a 3 m drop onto both wheels does not bounce it off", "s with a wheel off after touching", 0, 0.1f,
         [](RideFeelScene& r) {
             r.flat();
             r.buildBike({0, 3, 0});
             r.runUntil([&] { return !r.bike->isFrontWheelInAir || !r.bike->isRearWheelInAir; }, 3);
             float off = 0;
             r.runUntil([] { return false; }, 2, [&] { off += r.bothDown() ? 0 : kFrame; });
             return off;
         }},
        {"at top speed into a ramp a drawn wheel is below its face only at the impact", "s over 1 cm deep", 0, 0.1f,
         [](RideFeelScene& r) {
             r.atTopSpeed();
             const float x0 = r.position().x + 10;
             const float slope = std::tan(22 * kDeg);
             r.piece("Ramp", {x0, 0, 0}, {x0 + 6, 6 * slope, 0});
             float deep = 0;
             r.runUntil([&] { return r.position().x > x0 + 6; }, 5, [&] {
                 for (engine::GameObject* w : {r.bike->meshFrontWheel.get(), r.bike->meshRearWheel.get()}) {
                     const Vector3 p = w->transform().position();
                     if (p.x < x0 + 0.5f || p.x > x0 + 5) continue; // on the face, clear of its two edges
                     const float gap = (p.y - (p.x - x0) * slope) * std::cos(22 * kDeg) - r.bike->coll_rearWheel->radius();
                     if (gap < -0.01f) deep += kFrame;
                 }
             });
             return deep;
         }},
        {"dropped 5 m onto a 10 cm plank it stays on top", "m above the plank", 0.3f, 1.2f,
         [](RideFeelScene& r) {
             r.piece("Plank", {-3, kPlankTop, 0}, {3, kPlankTop, 0}, 0.1f);
             r.buildBike({0, kPlankTop + 5, 0});
             r.seconds(3);
             return r.position().y - kPlankTop;
         }},
    };
}

TEST(RideFeelTest, Bike0RidesAsAPlayerExpects) {
    for (const Ride& ride : rows()) {
        RideFeelScene scene;
        const float value = ride.measure(scene);
        EXPECT_GE(value, ride.low) << ride.name << " (" << ride.unit << ")";
        EXPECT_LE(value, ride.high) << ride.name << " (" << ride.unit << ")";
        std::printf("  %-62s %8.3f %s\n", ride.name, value, ride.unit);
    }
}

} // namespace
} // namespace bike_test
