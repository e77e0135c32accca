// The pose track: built from a recording's samples, read at whole frames exactly as sampled and
// between frames blended; broken sample lists are refused with a reason.
#include "game/ghost/PoseTrack.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::PoseSample;
using engine::Quaternion;
using engine::Vector3;

// Feeds PoseTrack small hand-written samples whose answers can be worked out by eye. Samples made
// here differ only in x and yaw, so an expected pose comes down to two numbers. Tracks are built
// in two ways: from a list of samples, where a body may miss frames, and by appending whole
// frames. The last test joins the two by turning an appended track into samples and building it
// again.
PoseSample at(int64_t frame, const std::string& body, float x, float yawDegrees = 0) {
    return {frame, body, {x, 1, 0}, Quaternion::euler(0, yawDegrees, 0)};
}

// A refusal shows in two ways, a reason in the error string and an empty track, and both are
// checked. Frame numbers must rise from above zero, so even a lone sample at frame 0 is refused.
TEST(PoseTrackTest, RefusesSampleListsItCannotPlay) {
    struct Case {
        std::vector<PoseSample> samples;
        std::string expected; // part of the reason
        const char* name;
    };
    const std::vector<Case> cases = {
        {{}, "no pose samples", "empty"},
        {{at(5, "Bike", 0), at(4, "Bike", 1)}, "from 5 to 4", "frames going back"},
        {{at(0, "Bike", 0)}, "from 0 to 0", "frame zero"},
    };
    for (const Case& c : cases) {
        std::string error;
        const PoseTrack track = PoseTrack::fromSamples(c.samples, error);
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(track.empty()) << c.name;
    }
}

TEST(PoseTrackTest, WholeFramesReadBackAsSampledAndFramesBetweenBlend) {
    std::string error;
    // The wheel has no sample at frame 11, which sets up the two held-pose cases below.
    const PoseTrack track = PoseTrack::fromSamples(
        {at(10, "Bike", 0, 0), at(10, "Bike/Wheel", 5), at(11, "Bike", 2, 90), at(12, "Bike", 4, 90), at(12, "Bike/Wheel", 9)},
        error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(track.bodyCount(), 2u);
    EXPECT_EQ(track.firstFrame(), 10);
    EXPECT_EQ(track.lastFrame(), 12);
    const size_t bike = track.bodyIndex("Bike"), wheel = track.bodyIndex("Bike/Wheel");
    ASSERT_LT(bike, 2u);
    ASSERT_LT(wheel, 2u);
    // An unknown body gives the body count, here 2, so an index must be compared with bodyCount()
    // before use.
    EXPECT_EQ(track.bodyIndex("Nothing"), 2u);

    struct Case {
        size_t body;
        double frame;
        float x;    // expected position x
        float yaw;  // expected yaw, degrees
        const char* name;
    };
    // At frame 10.5 the bike is half way from x 0 to 2 and from yaw 0 to 90, giving 1 and 45. The
    // wheel holds x 5 at frame 11, so frame 11.5 lies between 5 and 9 and gives 7; blending
    // straight from frame 10 to 12 would give 8.
    const std::vector<Case> cases = {
        {bike, 10, 0, 0, "first frame"},
        {bike, 11, 2, 90, "middle frame"},
        {bike, 10.5, 1, 45, "half way: straight and along the arc"},
        {bike, 11.25, 2.5f, 90, "a quarter on"},
        {bike, 3, 0, 0, "before the track: its first pose"},
        {bike, 40, 4, 90, "after it: its last pose"},
        {wheel, 11, 5, 0, "a frame the body missed holds its pose"},
        {wheel, 11.5, 7, 0, "blends from the held pose"},
    };
    for (const Case& c : cases) {
        const PoseTrack::Pose p = track.at(c.body, c.frame);
        EXPECT_NEAR(p.position.x, c.x, 1e-5f) << c.name;
        // The angle between the two rotations is measured, so a stray tilt fails as well as a
        // wrong yaw.
        EXPECT_NEAR(Quaternion::angle(p.rotation, Quaternion::euler(0, c.yaw, 0)), 0, 0.01f) << c.name;
    }
    // Whole frames are the samples to the bit: a ghost of a ride sits exactly where the ride was.
    const Quaternion q = Quaternion::euler(0, 90, 0);
    EXPECT_EQ(track.at(bike, 12).rotation, q);
    EXPECT_EQ(track.at(bike, 12).position, Vector3(4, 1, 0));
}

TEST(PoseTrackTest, FramesAndRideSecondsMapOneToOne) {
    std::string error;
    // Both end frames count: 66 - 7 + 1 = 60 frames, which is one second at 60 frames a second.
    const PoseTrack track = PoseTrack::fromSamples({at(7, "Bike", 0), at(66, "Bike", 1)}, error);
    ASSERT_TRUE(error.empty());
    EXPECT_EQ(track.frameCount(), 60);
    EXPECT_DOUBLE_EQ(track.seconds(), 1.0);
    // The first frame ends at 1/60 s on the riding timer.
    EXPECT_DOUBLE_EQ(track.secondsAt(7), 1.0 / 60);
    EXPECT_DOUBLE_EQ(track.frameAt(1.0 / 60), 7);
    // Frame 7 ends at 1/60 s, so 41.5 maps to 35.5/60 s and must come back with its half frame
    // intact.
    EXPECT_DOUBLE_EQ(track.frameAt(track.secondsAt(41.5)), 41.5);
}

TEST(PoseTrackTest, AFilledTrackGivesBackTheSamplesItWasFilledWith) {
    // The first append lands on frame 3, so four appends fill frames 3 to 6. Each one takes a pose
    // per body, in the order of the names.
    PoseTrack filled(3, {"Bike", "Bike/Wheel"});
    for (int f = 0; f < 4; ++f) {
        filled.append({{{float(f), 0, 0}, Quaternion::euler(0, 10.0f * f, 0)}, {{0, float(f), 0}, Quaternion::identity()}});
    }
    filled.append({}); // a frame of the wrong size is not a frame
    EXPECT_EQ(filled.lastFrame(), 6);
    const std::vector<PoseSample> samples = filled.samples();
    // Four frames of two bodies make 8 samples; the refused frame adds none.
    ASSERT_EQ(samples.size(), 8u);
    std::string error;
    const PoseTrack again = PoseTrack::fromSamples(samples, error);
    ASSERT_TRUE(error.empty()) << error;
    for (int64_t f = 3; f <= 6; ++f) {
        for (size_t b = 0; b < 2; ++b) {
            // Using the same index on both tracks also checks that rebuilding keeps the order of
            // the bodies.
            EXPECT_EQ(again.sampled(b, f).position, filled.sampled(b, f).position);
            EXPECT_EQ(again.sampled(b, f).rotation, filled.sampled(b, f).rotation);
        }
    }
}

} // namespace
