// The ride bot's game runs: a run inside the test process rides as the game
// binary replays (the recorded rides, read back into grips and ridden again,
// end in the hashes the Release build measured, twice over in one process),
// the lean grips turn the bike the way they are named, and a ride read back
// keeps to the 6-frame beat.
#include "tools/ridebot/RidePlanReader.h"
#include "tools/ridebot/RideRecorder.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

std::map<std::string, std::string> releaseHashes() {
    std::map<std::string, std::string> hashes;
    std::ifstream in(kRides / "release-hashes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string ride, hash;
        fields >> ride >> hash;
        hashes[ride] = hash;
    }
    return hashes;
}

class RideBotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flipline-ridebot-test-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The bot tries thousands of rides in one process: each must start as a fresh game does, or what
// it finds would not replay. Riding the level 1 ride twice in this process, recording each, must
// end both times in the Release build's hash, and the game binary must replay the file alike.
TEST_F(RideBotTest, RidesInOneProcessEndAsTheGameBinaryReplaysThem) {
    const std::string name = "level1-bike0.rec";
    const auto hashes = releaseHashes();
    ASSERT_TRUE(hashes.count(name)) << "no measured hash for " << name;
    const ridebot::PlanRead read = ridebot::RidePlanReader::read(kRides / name);
    ASSERT_EQ(read.error, "");
    ridebot::RideSetup setup;
    setup.level = read.level;
    setup.bike = read.bike;
    ridebot::HandsPlan plan = read.plan;
    plan.resize(plan.size() - ridebot::RideRecorder::kTailGrips); // the recorder adds the tail again
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run + 1));
        const ridebot::RecordedRide ride = ridebot::RideRecorder::write(setup, plan, dir / name);
        ASSERT_EQ(ride.error, "");
        EXPECT_EQ(ride.hash, hashes.at(name));
    }
}

// Standing at the start, a second of one lean grip: the nose-up grip leaves the bike's nose
// higher than the nose-down grip does.
TEST_F(RideBotTest, TheNoseUpGripLiftsTheNoseAndTheNoseDownGripLowersIt) {
    auto pitchAfter = [](bool up) {
        ridebot::RideRun run(ridebot::RideSetup{.level = 1});
        EXPECT_TRUE(run.started());
        for (int grip = 0; grip < 10; ++grip) run.ride({}); // settles onto its springs
        ridebot::RideHands lean;
        (up ? lean.noseUp : lean.noseDown) = true;
        for (int grip = 0; grip < 10; ++grip) run.ride(lean);
        EXPECT_TRUE(run.state().riding);
        return run.state().pitch;
    };
    const float up = pitchAfter(true), down = pitchAfter(false);
    EXPECT_GT(up, 3) << "degrees nose up";
    EXPECT_LT(down, -1) << "degrees nose up";
}

TEST_F(RideBotTest, AReadRideKeepsToTheBeatOfAPersonsHands) {
    struct Case {
        const char* frames;  // the lines after "frames"
        const char* error;   // part of the message, or "" when it reads
        int shortestHold;
        const char* name;
    } cases[] = {
        {"7 key-down Space\n13 key-down A\n13 key-down Left Shift\n31 key-up A\nend 60\n", "", 6, "on the beat"},
        {"7 key-down Space\n10 key-down A\nend 60\n", "frame 10: expected input changes on frames 1, 7, 13", 0, "off the beat"},
        {"7 key-down Space\n13 key-down F\nend 60\n", "frame 13: expected a ride key", 0, "a tuning key"},
        {"7 pointer-down -1 0 640 360\nend 60\n", "frame 7: expected a ride key", 0, "a touch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "ride.rec";
        std::ofstream(file) << "flipline-recording 1\nseed 7\nscene 2\nflag --level 1\nscreen 1280 720\nframes\n" << c.frames;
        const ridebot::PlanRead read = ridebot::RidePlanReader::read(file);
        if (*c.error) {
            EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
            EXPECT_EQ(read.error.rfind(file.string(), 0), 0u) << "the message names the file: " << read.error;
            continue;
        }
        ASSERT_EQ(read.error, "");
        EXPECT_EQ(read.shortestHold, c.shortestHold);
        ASSERT_EQ(read.plan.size(), 10u);
        EXPECT_EQ(read.plan[0].text(), "------");
        EXPECT_EQ(read.plan[1].text(), "T-----");
        EXPECT_EQ(read.plan[2].text(), "T-U-N-") << "A lifts the nose on a level heading +x";
        EXPECT_EQ(read.plan[5].text(), "T---N-");
    }
}

} // namespace
