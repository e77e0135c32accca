// The ghost's workers and clock: poses are read on worker threads that a level going away never
// races (many levels started and dropped while their workers read leave nothing behind once the
// workers are stopped); two levels asking for one shipped ride's poses wait for one making; a
// shipped ride recorded again gets poses of its own; a making gives up when the game ends; and a
// revive carries the ghost's frame count exactly.
#include "game/ghost/GhostRider.h"
#include "game/ghost/GhostSource.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

class GhostWorkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flipline-ghost-workers-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        GhostSource::setPoseMaker({});
        GhostSource::stopWorkers();
        fs::remove_all(dir);
    }
    // Waits for `source`'s worker; what it brought.
    static std::optional<GhostSource::Loaded> waitFor(GhostSource& source) {
        for (auto deadline = std::chrono::steady_clock::now() + 2min; std::chrono::steady_clock::now() < deadline;) {
            if (auto loaded = source.take()) return loaded;
            std::this_thread::sleep_for(5ms);
        }
        return std::nullopt;
    }
    fs::path dir;
};

TEST_F(GhostWorkersTest, LevelsDroppedWhileTheirWorkersReadLeaveNothingRunningOnceStopped) {
    const fs::path poses = dir / "level1-bike0.ride";
    const auto check = test_support::runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                             " --ride-out " + poses.string());
    ASSERT_EQ(check.exitCode, 0) << check.output;
    for (int i = 0; i < 24; ++i) {
        GhostSource level; // a level that goes at once: a quick retry, a scene unload
        level.start({{}, poses, 0});
    }
    GhostSource last;
    last.start({{}, poses, 0});
    const auto loaded = waitFor(last);
    ASSERT_TRUE(loaded && loaded->track) << (loaded ? loaded->error : "the worker never ended");
    EXPECT_GT(loaded->track->frameCount(), 60);
    GhostSource::stopWorkers();
    EXPECT_EQ(GhostSource::workersRunning(), 0u);
}

TEST_F(GhostWorkersTest, TwoLevelsAskingForOneRidesPosesWaitForOneMaking) {
    const fs::path made = dir / "made.ride";
    ASSERT_EQ(test_support::runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                    " --ride-out " + made.string()).exitCode, 0);
    std::atomic<int> makings = 0;
    GhostSource::setPoseMaker([&](const fs::path&, const fs::path& out, std::string&, std::stop_token) {
        ++makings;
        std::this_thread::sleep_for(300ms); // a replay takes a while: the second asks meanwhile
        fs::copy_file(made, out);
        return true;
    });
    const GhostSource::Ride ride{kRides / "level1-bike0.rec", dir / "ghosts" / "level1-bike0.ride", 0};
    GhostSource first, second;
    first.start(ride);
    second.start(ride);
    for (GhostSource* source : {&first, &second}) {
        const auto loaded = waitFor(*source);
        ASSERT_TRUE(loaded && loaded->track) << (loaded ? loaded->error : "the worker never ended");
    }
    EXPECT_EQ(makings.load(), 1);
}

TEST_F(GhostWorkersTest, AShippedRideRecordedAgainGetsPosesOfItsOwnAndTheOldOnesGo) {
    const fs::path made = dir / "made.ride";
    ASSERT_EQ(test_support::runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                    " --ride-out " + made.string()).exitCode, 0);
    std::vector<fs::path> makings;
    GhostSource::setPoseMaker([&](const fs::path&, const fs::path& out, std::string&, std::stop_token) {
        makings.push_back(out.filename());
        fs::copy_file(made, out);
        return true;
    });
    const fs::path rides = dir / "rides", data = dir / "data", ghosts = data / "ghosts";
    fs::create_directories(rides);
    fs::create_directories(ghosts);
    // What an earlier version kept, and the poses of a neighbouring level and bike (not stale).
    for (const char* other : {"level1-bike0.ride", "level1-bike01-0123456789abcdef.ride", "level11-bike0-0123456789abcdef.ride"}) {
        fs::copy_file(made, ghosts / other);
    }
    struct Case {
        const char* listing; // release-hashes.txt
        const char* poses;   // what the level's ghost is read from
        size_t makings;      // poses made so far
        const char* name;
    };
    const std::vector<Case> cases = {
        {"level1-bike0.rec 990fc76a8b8593b8 12.6 0 0\n", "level1-bike0-990fc76a8b8593b8.ride", 1, "first made"},
        {"level1-bike0.rec 990fc76a8b8593b8 12.6 0 0\n", "level1-bike0-990fc76a8b8593b8.ride", 1, "the same ride: read again"},
        {"level1-bike0.rec 1111222233334444 11.9 0 0\n", "level1-bike0-1111222233334444.ride", 2, "recorded again: made again"},
        {"level1-bike0.rec 1111222233334444 11.9 0 0\nlevel1-bike2.rec NOTAHASH 5.0 0 0\n",
         "level1-bike0-1111222233334444.ride", 2, "a line with no hash is passed over"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(rides / "release-hashes.txt") << c.listing;
        const auto ride = GhostSource::threeStarRide(rides, data, 1);
        ASSERT_TRUE(ride);
        EXPECT_EQ(ride->poses, ghosts / c.poses);
        GhostSource level;
        level.start(*ride);
        const auto loaded = waitFor(level);
        ASSERT_TRUE(loaded && loaded->track) << (loaded ? loaded->error : "the worker never ended");
        EXPECT_EQ(makings.size(), c.makings);
        std::set<std::string> kept;
        for (const auto& entry : fs::directory_iterator(ghosts)) kept.insert(entry.path().filename().string());
        const std::set<std::string> expected = {c.poses, "level1-bike01-0123456789abcdef.ride", "level11-bike0-0123456789abcdef.ride"};
        EXPECT_EQ(kept, expected) << "only this ride's poses of level 1 bike 0 stay";
    }
}

TEST_F(GhostWorkersTest, AMakingUnderWayGivesUpWhenTheGameEnds) {
    std::atomic<bool> sawStop = false;
    GhostSource::setPoseMaker([&](const fs::path&, const fs::path&, std::string& error, std::stop_token stop) {
        while (!stop.stop_requested()) std::this_thread::sleep_for(1ms); // a replay that would take minutes
        sawStop = true;
        error = "stopped";
        return false;
    });
    GhostSource level;
    level.start({kRides / "level1-bike0.rec", dir / "ghosts" / "level1-bike0.ride", 0});
    GhostSource waiting; // asks for the same poses: it waits for the first making, and stops with it
    waiting.start({kRides / "level1-bike0.rec", dir / "ghosts" / "level1-bike0.ride", 0});
    std::this_thread::sleep_for(50ms);
    GhostSource::stopWorkers();
    EXPECT_TRUE(sawStop);
    EXPECT_EQ(GhostSource::workersRunning(), 0u);
    EXPECT_FALSE(fs::exists(dir / "ghosts" / "level1-bike0.ride")) << "nothing half made is kept";
}

TEST_F(GhostWorkersTest, ARevivedRideGoesOnFromTheGhostsExactFrame) {
    engine::Engine local;
    struct Case {
        int frames;
        const char* name;
    };
    // The timer is a float sum of frame times: from about 107 s on, its value alone rounds to the
    // wrong frame; the ghost carries the count itself.
    for (const Case& c : {Case{600, "ten seconds"}, Case{6408, "107 s, where the timer's value rounds wrong"},
                          Case{36000, "ten minutes"}}) {
        GameManager::currentTimer = 0;
        engine::GameObject* before = engine::GameObject::create("Ghost");
        auto* rider = before->addComponent<GhostRider>();
        rider->follow(); // the level's first frame: the timer has not moved
        for (int f = 0; f < c.frames; ++f) {
            GameManager::currentTimer += 1.0f / 60; // as the riding timer adds each frame's time
            rider->follow();
        }
        ASSERT_EQ(rider->rideFrames(), c.frames) << c.name;
        engine::destroy(before); // the revive loads the scene again, the timer kept
        local.tick(0);
        engine::GameObject* after = engine::GameObject::create("Ghost");
        auto* revived = after->addComponent<GhostRider>();
        revived->follow();
        EXPECT_EQ(revived->rideFrames(), c.frames) << c.name;
        engine::destroy(after);
        local.tick(0);
    }
    GameManager::currentTimer = 0;
}

} // namespace
