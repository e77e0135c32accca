// Every shipped level has a recorded ride with every shipped bike; the ride of
// each level on bike 0, replayed headless, reaches the level's finish past its
// checkpoints without a crash, and a replay of the level 1 ride ends in the
// same state however often it runs.
#include "tests/support/GameProcess.h"
#include "tests/support/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Levels, bikes and rides are read from the source tree, so a newly added level is picked up by
// these tests without being listed here.
const fs::path kContent = fs::path(FLIPLINE_SOURCE_DIR) / "content";

// Each test gets its own scratch folder for the dumps. A replay is given only the recording and
// the place for its dump; its start comes from the recording.
class LevelRideTest : public ::testing::Test {
protected:
    // The replay's state dump at its end.
    nlohmann::json replay(const fs::path& ride, const std::string& name) {
        // Giving each replay its own name keeps the dump of an earlier run from being read as this
        // one's.
        const fs::path out = dir / (name + ".json");
        const auto run = test_support::runGame("--headless --replay " + ride.string() + " --dump-state " + out.string());
        // ASSERT_EQ cannot be used in a function that returns a value. A failed run is recorded
        // here and gives back null JSON, which contains no key, so callers have to check for the
        // section they need before they index into it.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return run.exitCode == 0 ? nlohmann::json::parse(std::ifstream(out)) : nlohmann::json();
    }
    test_support::ScratchFolder dir{"level-ride"};
};

// rideName(3, 0) gives "level3-bike0.rec", which has to match the file names in content/rides.
std::string rideName(int level, int bike) {
    return "level" + std::to_string(level) + "-bike" + std::to_string(bike) + ".rec";
}

TEST_F(LevelRideTest, EveryLevelHasARideWithEveryBike) {
    // Bikes are numbered from 0 and levels from 1. Both scans stop at the first number without a
    // file, so the numbers must run without gaps.
    int levels = 0, bikes = 0;
    while (fs::exists(kContent / "bikes" / ("Bike" + std::to_string(bikes) + ".json"))) ++bikes;
    for (int level = 1; fs::exists(kContent / "levels" / ("Level" + std::to_string(level) + ".json")); ++level) {
        ++levels;
        for (int bike = 0; bike < bikes; ++bike) {
            // EXPECT rather than ASSERT, so that one run lists all the missing pairs of level and
            // bike.
            EXPECT_TRUE(fs::exists(kContent / "rides" / rideName(level, bike)))
                << "level " << level << " has no recorded ride with bike " << bike
                << ": make it with bash scripts/record-rides.sh --level " << level << " --bike " << bike;
        }
    }
    // If the content were not found, the loops would check nothing and pass; these lower bounds
    // catch that.
    EXPECT_GE(levels, 3);
    EXPECT_GE(bikes, 1);
}

TEST_F(LevelRideTest, EachLevelsRecordedRideFinishes) {
    int levels = 0;
    for (int level = 1; fs::exists(kContent / "levels" / ("Level" + std::to_string(level) + ".json")); ++level) {
        ++levels;
        const fs::path ride = kContent / "rides" / rideName(level, 0);
        ASSERT_TRUE(fs::exists(ride)) << "level " << level << " has no recorded ride with bike 0";
        const nlohmann::json file = nlohmann::json::parse(std::ifstream(kContent / "levels" / ("Level" + std::to_string(level) + ".json")));
        const nlohmann::json dump = replay(ride, "level" + std::to_string(level));
        // A failed replay gives null here. The test has to stop before the indexing below, which
        // needs the keys to exist.
        ASSERT_TRUE(dump.contains("ride") && dump["ride"].is_object()) << "level " << level;
        const nlohmann::json& r = dump["ride"];
        EXPECT_EQ(r["level"], level);
        EXPECT_TRUE(r["isCompleted"].get<bool>()) << "level " << level << " ended where it should have finished";
        EXPECT_FALSE(r["bike"]["crashed"].get<bool>()) << "level " << level;
        // Levels run towards larger values of the first coordinate, so "past the finish" means at
        // or above it.
        EXPECT_GE(r["bike"]["position"][0].get<float>(), file["finish"]["position"][0].get<float>()) << "level " << level;
        // Compared exactly, as float on both sides: the ride has to hold the checkpoint's own
        // coordinate, not one near it. back() needs a level with at least one checkpoint.
        EXPECT_EQ(r["lastPointPosition"][0].get<float>(), file["checkpoints"].back()["position"][0].get<float>())
            << "level " << level << " passed its last checkpoint";
        EXPECT_GT(r["timer"].get<float>(), 5.0f) << "level " << level;
        // The stored number equals the level just finished: after level 3 it is 3, not 4.
        EXPECT_EQ(dump["prefs"]["Levels"], level) << "the finish opened the next level";
    }
    EXPECT_GE(levels, 3);
}

TEST_F(LevelRideTest, TwoReplaysOfOneRideEndInTheSameStateHash) {
    const fs::path ride = kContent / "rides" / rideName(1, 0);
    const nlohmann::json first = replay(ride, "first"), second = replay(ride, "second");
    // Stops on a failed replay, whose null dump has no hash to compare.
    ASSERT_TRUE(first.contains("hash") && second.contains("hash"));
    EXPECT_EQ(first["hash"], second["hash"]);
    // Follows from equal hashes, but when they differ this prints the values of the ride that
    // drifted apart.
    EXPECT_EQ(first["ride"], second["ride"]);
    EXPECT_TRUE(first["ride"]["isCompleted"].get<bool>()) << "the ride compared is a whole one";
}

} // namespace
