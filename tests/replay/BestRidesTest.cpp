// Keeping best rides with the real checks: a copy of the game binary replays each offered ride.
// A faster ride is kept with its poses, a slower one is not even checked, a ride whose replay
// differs is refused and leaves nothing, the setting switches keeping off, and a check killed at
// any moment leaves the old best or the new one, whole.
#include "game/replay/BestRides.h"
#include "game/replay/RideFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class BestRidesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Level 1's shipped ride, checked once: what a finish hands over, less the poses a check adds.
        shared = fs::temp_directory_path() / ("flipline-bestrides-" + std::to_string(::getpid()));
        fs::create_directories(shared);
        const std::string command = std::string(FLIPLINE_BINARY) + " --headless --no-sound --verify-ride " +
                                    (fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides" / "level1-bike0.rec").string() +
                                    " --ride-out " + (shared / "checked.ride").string() + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        ReadRide read = RideFile::load(shared / "checked.ride");
        ASSERT_EQ(read.error, "");
        finished = new RideRecord(std::move(read.ride));
        finished->recording.poses.clear();
    }
    static void TearDownTestSuite() {
        delete finished;
        finished = nullptr;
        fs::remove_all(shared);
    }
    void SetUp() override {
        ASSERT_NE(finished, nullptr);
        dir = shared / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(dir);
        RideCheck::setGameBinary(FLIPLINE_BINARY);
        engine::Log::clear();
    }
    void TearDown() override {
        engine::Prefs::close();
        RideCheck::setGameBinary({});
        fs::remove_all(dir);
    }
    // Polls as the game does, a frame at a time, until no check runs.
    static void rideOn(BestRides& best) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(3);
        while (best.checking() > 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            best.poll();
        }
        EXPECT_EQ(best.checking(), 0u) << "a check did not end";
    }
    static inline fs::path shared;
    static inline RideRecord* finished = nullptr;
    fs::path dir;
};

TEST_F(BestRidesTest, AFasterRideIsKeptWithItsPosesAndASlowerOneIsNotChecked) {
    BestRides best(dir);
    const fs::path file = best.store().pathFor(1, 0);
    best.offer(*finished);
    EXPECT_EQ(best.checking(), 1u) << "the check runs beside the game";
    best.offer(*finished);
    EXPECT_EQ(best.checking(), 1u) << "a ride no faster than the one waiting adds no check";
    rideOn(best);
    const ReadRide kept = RideFile::load(file);
    ASSERT_EQ(kept.error, "") << "the check kept nothing";
    EXPECT_EQ(kept.ride.meta.hash, finished->meta.hash);
    EXPECT_EQ(kept.ride.meta.seconds, finished->meta.seconds);
    EXPECT_EQ(best.bestSeconds(1, 0), finished->meta.seconds);
    EXPECT_TRUE(engine::Log::contains("best ride of level 1 bike 0: checked")) << "the check's line is logged";

    const std::string before = readText(file);
    best.offer(*finished); // the same time again is no better
    EXPECT_EQ(best.checking(), 0u);
    EXPECT_EQ(readText(file), before);
}

TEST_F(BestRidesTest, ARideWhoseReplayDiffersIsRefusedAndLeavesNothing) {
    struct Case {
        void (*tamper)(RideRecord&);
        const char* expected;
        const char* name;
    };
    const std::vector<Case> cases = {
        {[](RideRecord& r) { r.meta.hash[0] = r.meta.hash[0] == '0' ? '1' : '0'; }, "refused: its replay ends in hash", "another hash"},
        {[](RideRecord& r) { r.meta.seconds -= 1; }, "refused: its replay finishes in", "a time a second better"},
        {[](RideRecord& r) { r.recording.events.erase(r.recording.events.begin()); }, "refused: its replay", "an input left out"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "rides");
        engine::Log::clear();
        RideRecord ride = *finished;
        c.tamper(ride);
        BestRides best(dir);
        best.offer(ride);
        rideOn(best);
        EXPECT_FALSE(fs::exists(best.store().pathFor(1, 0))) << c.name;
        EXPECT_TRUE(engine::Log::contains("best ride of level 1 bike 0 not kept (check exit code 3)")) << c.name;
        EXPECT_TRUE(engine::Log::contains(c.expected)) << c.name;
        EXPECT_FALSE(best.bestSeconds(1, 0).has_value()) << c.name;
    }
}

TEST_F(BestRidesTest, TheSettingSwitchesKeepingOff) {
    engine::Prefs::open(dir);
    ASSERT_TRUE(engine::Prefs::setInt(BestRides::kSettingKey, 0));
    BestRides best(dir);
    best.offer(*finished);
    EXPECT_EQ(best.checking(), 0u);
    ASSERT_TRUE(engine::Prefs::setInt(BestRides::kSettingKey, 1));
    best.offer(*finished);
    EXPECT_EQ(best.checking(), 1u);
}

TEST_F(BestRidesTest, ACheckKilledAtAnyMomentLeavesTheOldBestOrTheNewOneWhole) {
    // The old best: the same ride made slower on paper, so the real one replaces it.
    RideRecord slower = *finished;
    slower.meta.seconds += 5;
    const fs::path file = BestRideStore(dir).pathFor(1, 0);
    std::string message;
    ASSERT_EQ(BestRideStore::keepIfFaster(file, slower, message), BestRideStore::Kept::New) << message;
    const std::string old = readText(file);
    // How long a whole check takes here, then kills spread over it (more near its end, where it writes).
    const auto start = std::chrono::steady_clock::now();
    {
        BestRides best(dir);
        best.offer(*finished);
        rideOn(best);
    }
    const auto whole = std::chrono::steady_clock::now() - start;
    const std::string renewed = readText(file);
    ASSERT_NE(renewed, old) << "the faster ride was not kept";
    int sawOld = 0, sawNew = 0;
    for (int point = 0; point < 12; ++point) {
        ASSERT_EQ(BestRideStore::keepIfFaster(file, slower, message), BestRideStore::Kept::OldWasFaster);
        fs::remove(file);
        ASSERT_EQ(BestRideStore::keepIfFaster(file, slower, message), BestRideStore::Kept::New) << message;
        const double share = point < 6 ? point / 6.0 : 0.8 + (point - 6) * 0.05;
        {
            BestRides best(dir);
            best.offer(*finished);
            std::this_thread::sleep_for(std::chrono::duration_cast<std::chrono::milliseconds>(whole * share));
            best.poll();
        } // the game goes away: a check still running is killed (SIGKILL)
        const std::string now = readText(file);
        ASSERT_TRUE(now == old || now == renewed) << "kill " << point << " left a file that is neither best (" << now.size() << " bytes)";
        (now == old ? sawOld : sawNew) += 1;
        EXPECT_EQ(RideFile::load(file).error, "") << "kill " << point;
    }
    EXPECT_GT(sawOld, 0) << "no kill came before the write";
}

} // namespace
