// The speedometer: the bike's speed and RPM copied each physics step, the
// "sport" dial settings, and the HUD read-outs.
#include "game/play/SpeedoMeter.h"
#include "platform/ui/Text.h"
#include "tests/bike/RideScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace bike_test {
namespace {

// Each row gets a fresh scene and a meter whose six fields are preset to 1 through 6. A row that
// expects 1 to 6 back therefore proves that the coroutine wrote nothing for that name.
TEST(SpeedoMeter, SportSettingsAndNothingForAnyOtherName) {
    struct Case {
        const char* par;
        float topSpeed, stopAngle, topSpeedAngle, topRPM, stopRPMAngle, topRPMAngle;
    };
    const Case cases[] = {
        {"sport", 210, -215, 0, 12000, -200, 0},
        {"Sport", 1, 2, 3, 4, 5, 6}, // names compare exactly
        {"", 1, 2, 3, 4, 5, 6},
        {"race", 1, 2, 3, 4, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.par);
        RideScene scene;
        auto* meter = scene.hubObject->addComponent<SpeedoMeter>();
        // None of these presets equals the sport value of the same field, so a field the coroutine
        // skipped would fail its check.
        meter->topSpeed = 1, meter->stopAngle = 2, meter->topSpeedAngle = 3;
        meter->topRPM = 4, meter->stopRPMAngle = 5, meter->topRPMAngle = 6;
        meter->startCoroutine(meter->SetSpeedometerSettings(c.par));
        // The settings must be in place after a single frame.
        scene.frames(1);
        EXPECT_EQ(meter->topSpeed, c.topSpeed);
        EXPECT_EQ(meter->stopAngle, c.stopAngle);
        EXPECT_EQ(meter->topSpeedAngle, c.topSpeedAngle);
        EXPECT_EQ(meter->topRPM, c.topRPM);
        EXPECT_EQ(meter->stopRPMAngle, c.stopRPMAngle);
        EXPECT_EQ(meter->topRPMAngle, c.topRPMAngle);
    }
}

// The same value goes through both labels. Rounding can carry into the whole part: 99.96 reads
// 100.0 km/h and 100 rpm. The sign is dropped, so -12.3 reads 12.3, and NaN reads as zero.
TEST(SpeedoMeter, ReadOutsShowOneDecimalOfKmhAndWholeRpm) {
    struct Case {
        float value;
        std::string speed, rpm;
    };
    const Case cases[] = {
        {0, "0.0 km/h", "0 rpm"},         {72.4f, "72.4 km/h", "72 rpm"},    {99.96f, "100.0 km/h", "100 rpm"},
        {8450.4f, "8450.4 km/h", "8450 rpm"}, {-12.3f, "12.3 km/h", "12 rpm"}, {NAN, "0.0 km/h", "0 rpm"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SpeedoMeter::speedLabel(c.value), c.speed) << c.value;
        EXPECT_EQ(SpeedoMeter::rpmLabel(c.value), c.rpm) << c.value;
    }
}

TEST(SpeedoMeter, FollowsTheRiddenBikeEachPhysicsStepAndShowsIt) {
    RideScene scene;
    scene.flat();
    scene.buildBike({0, 0, 0});
    auto* meter = scene.hubObject->addComponent<SpeedoMeter>();
    GameObject* hud = GameObject::create("HUD");
    auto* speedText = GameObject::create("Speed", &hud->transform())->addComponent<engine::Text>();
    auto* rpmText = GameObject::create("Rpm", &hud->transform())->addComponent<engine::Text>();
    meter->speedText = speedText;
    meter->rpmText = rpmText;
    // The meter runs for half a second without a bike, so a reading other than 0 here could not
    // have come from a link.
    scene.seconds(0.5f);
    EXPECT_EQ(meter->speed, 0) << "not linked yet";
    meter->linkToBike(scene.bike);
    RideLink::bare().flags.throttle = true;
    scene.seconds(3);
    // Rules out a bike that never moved, for which the equalities below would compare zeros.
    EXPECT_GT(meter->speed, 10);
    EXPECT_EQ(meter->speed, scene.bike->bikeSpeed);
    EXPECT_EQ(meter->RPM, scene.bike->EngineRPM);
    EXPECT_EQ(speedText->text(), SpeedoMeter::speedLabel(scene.bike->bikeSpeed));
    EXPECT_EQ(rpmText->text(), SpeedoMeter::rpmLabel(scene.bike->EngineRPM));
    // A speed of 72.4 gives 724 here. The tolerance is needed because most tenths have no exact
    // float form.
    const float tenths = meter->speed * 10;
    EXPECT_NEAR(tenths, std::round(tenths), 1e-3f) << "km/h with one decimal";
    meter->linkToBike(nullptr);
    const float held = meter->speed;
    // The throttle flag is still set during this second, yet the reading must not follow the bike.
    scene.seconds(1);
    EXPECT_EQ(meter->speed, held) << "unlinked, it keeps the last reading";
}

} // namespace
} // namespace bike_test
