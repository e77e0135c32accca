// The seven bikes measured as a player rides them, on the fixture track of the
// ride-feel tests, each built from its shipped file: top speed and 0-50 km/h on
// the throttle, top speed on nitro, the jump, and a full-lean flip in the air.
// Each bike must beat the one before it on every count, so buying the next bike
// is a step a player feels. The test prints the table content/bikes/README.md
// quotes.
#include "content/bikes/BikeBuilder.h"
#include "content/bikes/BikeLibrary.h"
#include "tests/bike/RideScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace content_test {
namespace {

using bike_test::kFrame;
using engine::KeyCode;
using engine::ScriptedInput;
using engine::Vector3;

constexpr float kSettle = 2.0f;           // seconds on the flat before a run
constexpr float kTopSpeedRun = 30.0f;     // seconds of throttle: every bike has levelled off by then
constexpr float kJumpPush = 2000;         // N s: the jump's 100,000 N for one 0.02 s step
constexpr float kPadPush = 4000;          // N s: a punch pad's or a ball's 200,000 N for one step
constexpr float kGravity = 9.81f;         // m/s^2
constexpr float kFlipSpeed = 10;          // m/s through the air while the flip is timed
constexpr float kKmh = 3.6f;

class ShippedBikeScene : public bike_test::RideScene {
public:
    explicit ShippedBikeScene(int index) : data(*content::BikeLibrary::shipped(index)) {}

    // The shipped model with its rear wheel's contact at `ground`, heading along +x.
    void place(const Vector3& ground) {
        bike = content::BikeBuilder::build(data, nullptr);
        const float height = content::BikeBuilder::rideHeight(data.tuning);
        bike->transform().setPositionAndRotation(ground + Vector3(-data.tuning.rearZ, height, 0), engine::Quaternion::euler(0, 90, 0));
        RideLink::bare().body = &body();
    }
    void standOnFlat() {
        flat(-100, 2000);
        place({0, 0, 0});
        seconds(kSettle);
    }
    // Mean speed over the last second of a long run with `key` held, km/h.
    float topSpeed(KeyCode key) {
        standOnFlat();
        ScriptedInput::keyDown(key);
        seconds(kTopSpeedRun - 1);
        float sum = 0;
        const int n = static_cast<int>(1 / kFrame);
        for (int i = 0; i < n; ++i) {
            frames(1);
            sum += speedKmh();
        }
        return sum / float(n);
    }
    // Seconds from the throttle to 50 km/h.
    float zeroToFifty() {
        standOnFlat();
        ScriptedInput::keyDown(KeyCode::Space);
        float t = 0;
        return runUntil([&] { return speedKmh() >= 50; }, 20, [&] { t += kFrame; }) ? t : 99;
    }
    // Metres the jump lifts the bike from rest.
    float jumpRise() {
        standOnFlat();
        const float rest = position().y;
        ScriptedInput::keyTap(KeyCode::W);
        float top = rest;
        runUntil([] { return false; }, 2, [&] { top = std::max(top, position().y); });
        return top - rest;
    }
    // High above the ground at kFlipSpeed with lean back held: seconds to turn a whole way
    // round, and the fastest pitch rate on the way, rad/s.
    std::pair<float, float> flip() {
        flat();
        place({0, 60, 0});
        frames(1); // the controller sets the bike down at rest first
        body().setUseGravity(false);
        body().setVelocity({kFlipSpeed, 0, 0});
        ScriptedInput::keyDown(KeyCode::A);
        float turned = 0, last = noseUp(), t = 0, fastest = 0;
        runUntil([&] { return turned >= 360; }, 5, [&] {
            t += kFrame;
            float step = noseUp() - last;
            step += step > 180 ? -360.0f : step < -180 ? 360.0f : 0.0f;
            turned += step;
            last = noseUp();
            body().setVelocity({kFlipSpeed, 0, 0});
            fastest = std::max(fastest, std::fabs(body().angularVelocity().z));
        });
        return {turned >= 360 ? t : 99, fastest};
    }

    const content::BikeData& data;
};

struct Row {
    float top = 0, zeroToFifty = 0, nitroTop = 0, jump = 0, flipTime = 0, pitchRate = 0;
};

Row measure(int index) {
    Row r;
    GameConfig::checkStart = false;
    { ShippedBikeScene s(index); r.top = s.topSpeed(KeyCode::Space); }
    { ShippedBikeScene s(index); r.zeroToFifty = s.zeroToFifty(); }
    { ShippedBikeScene s(index); r.nitroTop = s.topSpeed(KeyCode::LeftShift); }
    { ShippedBikeScene s(index); r.jump = s.jumpRise(); }
    {
        ShippedBikeScene s(index);
        GameConfig::checkStart = true; // as inside a "CheckStart" zone: the lean holds past 33 degrees
        std::tie(r.flipTime, r.pitchRate) = s.flip();
    }
    return r;
}

TEST(BikeTableTest, EachBikeIsFasterQuickerAndTurnsFasterInTheAirThanTheOneBefore) {
    const int count = content::BikeLibrary::shippedCount();
    ASSERT_EQ(count, content::BikeData::kModels);
    std::vector<Row> rows;
    std::printf("| bike | top speed | 0-50 km/h | nitro top speed | jump rise | jump push | pad push | pitch rate, full lean | full-lean flip |\n");
    std::printf("| --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (int i = 0; i < count; ++i) {
        rows.push_back(measure(i));
        const Row& r = rows.back();
        const float mass = content::BikeLibrary::shipped(i)->tuning.mass;
        const float jumpDv = kJumpPush / mass, padDv = kPadPush / mass;
        std::printf("| %d %s | %.1f km/h | %.2f s | %.1f km/h | %.2f m | %.1f m/s | %.1f m/s (%.1f m up) | %.1f rad/s (%.0f deg/s) | %.2f s |\n", i,
                    content::BikeLibrary::shipped(i)->name.c_str(), r.top, r.zeroToFifty, r.nitroTop, r.jump, jumpDv, padDv,
                    padDv * padDv / (2 * kGravity), r.pitchRate, r.pitchRate * 57.2958f, r.flipTime);
        // Every bike still jumps about a metre, and flips in about a second or less.
        EXPECT_GT(r.jump, 0.7f) << "bike " << i;
        EXPECT_LT(r.jump, 1.4f) << "bike " << i;
        EXPECT_LT(r.flipTime, 1.2f) << "bike " << i;
        EXPECT_GT(r.nitroTop, r.top) << "bike " << i << ": nitro is faster than the throttle";
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        const Row &a = rows[i - 1], &b = rows[i];
        EXPECT_GT(b.top, a.top + 3) << "bike " << i << " tops out above bike " << i - 1;
        EXPECT_LT(b.zeroToFifty, a.zeroToFifty - 0.05f) << "bike " << i << " reaches 50 km/h sooner";
        EXPECT_GT(b.nitroTop, a.nitroTop + 3) << "bike " << i << "'s nitro is stronger";
        EXPECT_GT(b.pitchRate, a.pitchRate + 0.2f) << "bike " << i << " turns faster in the air";
        EXPECT_LT(b.flipTime, a.flipTime) << "bike " << i << " flips sooner";
    }
}

} // namespace
} // namespace content_test
