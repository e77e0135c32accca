// The bike box's rules: loose pieces come loose a tenth of a second after the
// box reaches them (the front wheel alone breaks nothing), jumping balls launch
// the bike, placed sounds play when they have a clip.
#include "tests/props/PropsFixture.h"

#include "game/props/CarBoxCheckDown.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Ref.h"

#include <vector>

namespace props_test {
namespace {

constexpr float kBoxY = 0.72f + 0.3f; // metres: the bike box's centre with the bike's origin at 0.72

class BikeBoxTest : public PropsFixture {
protected:
    /// The bike drifting along +x at `speed` m/s, without gravity, towards whatever the test placed.
    Bike drift(float speed) {
        Bike bike = makeBike(Vector3(0, 0.72f, 0), "coll_front_wheel", "coll_rear_wheel", false);
        bike.body->setVelocity(Vector3(speed, 0, 0));
        return bike;
    }
};

TEST_F(BikeBoxTest, AFrontWheelIntoAPieceDoesNothingUntilTheBoxReachesIt) {
    // A tall loose piece the bike passes through: the front wheel (0.6 m ahead, radius 0.3) is in it
    // first, the box's front (0.6 m ahead) 0.1 s later at 3 m/s; the rear wheel leaves it 0.6 s later.
    constexpr float kPieceX = 2.0f, kHalfWidth = 0.15f, kSpeed = 3;
    Ref<GameObject> piece = volume("Piece", Vector3(kPieceX, 0.72f, 0), Vector3(2 * kHalfWidth, 1.2f, 1), "Breakable");
    drift(kSpeed);
    float caughtAt = -1;
    for (int i = 0; i < 100 && caughtAt < 0; ++i) {
        steps(1);
        if (piece->getComponent<Rigidbody>()) caughtAt = Time::time();
    }
    ASSERT_GT(caughtAt, 0) << "the box broke the piece";
    const float boxMeets = (kPieceX - kHalfWidth - kWheelX) / kSpeed;
    EXPECT_NEAR(caughtAt, boxMeets + CarBoxCheckDown::kBreakDelay, 2.5f * kStep) << "0.1 s after the box met it";
    Rigidbody* body = piece->getComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass(), 1000);
    steps(1);
    EXPECT_NEAR(body->velocity().x, 0, 0.01f) << "the box's rule pushes nothing";
    runFor(1.9f);
    EXPECT_TRUE(piece);
    runFor(0.2f);
    EXPECT_FALSE(piece) << "gone 2 s after it came loose";
}

TEST_F(BikeBoxTest, ABallMetByTheBoxLaunchesTheBike) {
    volume("Ball", Vector3(0.5f, kBoxY, 0), Vector3(0.4f, 0.4f, 1), "jumpingBall");
    Bike bike = drift(0);
    EXPECT_NEAR(peakRise(*bike.body, 3), liftOf(CarBoxCheckDown::kBallForce), 0.05f);
}

struct SoundCase {
    bool source;
    bool clip;
    bool plays;
    const char* name;
};

TEST_F(BikeBoxTest, APlacedSoundPlaysWhenItHasAClip) {
    const std::vector<SoundCase> cases = {
        {true, true, true, "a source with a clip"},
        {true, false, false, "a source without a clip"},
        {false, false, false, "no source"},
    };
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* placed = volume("Sound", Vector3(0.5f, kBoxY, 0), Vector3(0.4f, 0.4f, 1), "SoundActivate");
        AudioSource* source = c.source ? placed->addComponent<AudioSource>() : nullptr;
        if (c.clip) source->setClip(AudioClip::create("horn", 44100, 1, 44100));
        drift(0);
        steps(2);
        if (source) {
            EXPECT_EQ(source->isPlaying(), c.plays);
        }
        clearScene();
    }
}

} // namespace
} // namespace props_test
