// The best-ride store: only a faster ride replaces the kept one, a damaged file is set aside
// with a log line, and two saves at once keep the faster ride whole.
#include "game/replay/BestRideStore.h"
#include "game/replay/RideFile.h"
#include "platform/core/Log.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using test_support::readText;

namespace {

// Runs the best-ride store against real files in a scratch folder. Rides from rideOf differ only
// in level, bike and seconds, so nothing but the time decides between two rides for the same
// place. Files get there through keepIfFaster, which takes a path from pathFor, or are written by
// hand to imitate damage. They are read back with best, which gives the ride's meta data and moves
// a damaged file aside, or with RideFile::load, which gives the whole ride or an error.
RideRecord rideOf(int level, int bike, float seconds) {
    RideRecord ride;
    ride.meta.level = level;
    ride.meta.bike = bike;
    ride.meta.seconds = seconds;
    ride.meta.stars = 2;
    ride.meta.hash = "0123456789abcdef";
    ride.meta.startFrame = 1;
    ride.meta.finishFrame = 90;
    ride.recording.start.seed = 7;
    ride.recording.start.scene = 2;
    ride.recording.start.flags = {{"--level", std::to_string(level)}, {"--bike", std::to_string(bike)}};
    ride.recording.start.screenWidth = 1280;
    ride.recording.start.screenHeight = 720;
    ride.recording.lastFrame = 90;
    return ride;
}

class BestRideStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
    }
    test_support::ScratchFolder dir{"best"};
};

TEST_F(BestRideStoreTest, OnlyAFasterRideTakesThePlaceOfTheKeptOne) {
    struct Case {
        std::optional<float> kept; // seconds of the ride already there
        float offered;
        BestRideStore::Kept expected;
        float after; // seconds kept afterwards
        const char* name;
    };
    const std::vector<Case> cases = {
        {std::nullopt, 50, BestRideStore::Kept::New, 50, "no ride yet"},
        {50, 40, BestRideStore::Kept::New, 40, "a faster ride"},
        {40, 45, BestRideStore::Kept::OldWasFaster, 40, "a slower ride"},
        {40, 40, BestRideStore::Kept::OldWasFaster, 40, "an equal time keeps the first"},
    };
    BestRideStore store(dir);
    for (const Case& c : cases) {
        // Each case starts without a folder, so keepIfFaster also has to create it before it can
        // write.
        fs::remove_all(store.folder());
        std::string message;
        if (c.kept) {
            // Puts the earlier ride in place through the same call. It is an ASSERT because the
            // case means nothing if that ride was not kept.
            ASSERT_EQ(BestRideStore::keepIfFaster(store.pathFor(3, 2), rideOf(3, 2, *c.kept), message), BestRideStore::Kept::New);
        }
        // The comparison is strict: 40 offered against 40 leaves the old file and returns
        // OldWasFaster, although the two times are equal.
        EXPECT_EQ(BestRideStore::keepIfFaster(store.pathFor(3, 2), rideOf(3, 2, c.offered), message), c.expected) << c.name;
        const std::optional<RideMeta> best = store.best(3, 2);
        ASSERT_TRUE(best.has_value()) << c.name;
        EXPECT_EQ(best->seconds, c.after) << c.name;
        EXPECT_FALSE(store.best(3, 1).has_value()) << c.name << ": another bike's best is its own";
    }
    EXPECT_EQ(store.pathFor(3, 2), dir / "rides" / "level3-bike2.ride");
}

TEST_F(BestRideStoreTest, ADamagedBestFileIsSetAsideWithALogLineAndReadsAsNoBest) {
    const std::string good = RideFile::toText(rideOf(3, 2, 40));
    struct Case {
        std::string text;
        const char* expected; // in the log line
        const char* name;
    };
    // The first literal is split because a hex escape takes in every hex digit after it, so the E
    // would become part of \x7f. Its length of 7 is given explicitly. The last case is a
    // well-formed file whose own level, 5, contradicts the level 3 in its name, and that counts as
    // damage too.
    const std::vector<Case> cases = {
        {"", "expected a 'recording' line, got the end of the file", "an empty file"},
        {std::string("\x7f" "ELF\x02\x01\x01", 7) + std::string(300, '\0'), "expected 'flipline-ride 1'", "binary garbage"},
        {good.substr(0, good.size() - 10), "its recording has no end line (cut short)", "a file cut in its recording"},
        {good.substr(0, 40), "the file ends inside this line (cut short)", "a file cut in its head"},
        {RideFile::toText(rideOf(5, 2, 40)), "holds a ride of level 5 bike 2", "another level's ride under this name"},
    };
    BestRideStore store(dir);
    for (const Case& c : cases) {
        fs::remove_all(store.folder());
        fs::create_directories(store.folder());
        std::ofstream(store.pathFor(3, 2), std::ios::binary) << c.text;
        // Cleared after the file is written, so the log lines checked below come from this read
        // and not from the previous case.
        engine::Log::clear();
        // This read has a side effect: best() renames the file it rejects, which frees the path
        // for the next ride.
        EXPECT_FALSE(store.best(3, 2).has_value()) << c.name;
        EXPECT_TRUE(engine::Log::contains("level3-bike2.ride is damaged")) << c.name;
        EXPECT_TRUE(engine::Log::contains(c.expected)) << c.name;
        EXPECT_TRUE(engine::Log::contains("moved aside to level3-bike2.ride.damaged")) << c.name;
        EXPECT_FALSE(fs::exists(store.pathFor(3, 2))) << c.name;
        EXPECT_EQ(readText(store.folder() / "level3-bike2.ride.damaged"), c.text) << c.name << ": what was there is kept, aside";
        // The game goes on: the next ride is kept in the freed place.
        std::string message;
        EXPECT_EQ(BestRideStore::keepIfFaster(store.pathFor(3, 2), rideOf(3, 2, 60), message), BestRideStore::Kept::New) << c.name;
        EXPECT_EQ(store.best(3, 2)->seconds, 60) << c.name;
    }
    // A second damaged file does not take the first one's place aside.
    std::ofstream(store.pathFor(3, 2), std::ios::binary) << "junk";
    // The folder was not emptied after the last case, so its .damaged file is still there and the
    // junk has to get the name with -2.
    EXPECT_FALSE(store.best(3, 2).has_value());
    EXPECT_TRUE(fs::exists(store.folder() / "level3-bike2.ride.damaged"));
    EXPECT_EQ(readText(store.folder() / "level3-bike2.ride.damaged-2"), "junk");
}

TEST_F(BestRideStoreTest, TwoSavesAtOnceKeepTheFasterRideWhole) {
    BestRideStore store(dir);
    // How the two processes interleave differs from run to run, so several rounds give an overlap
    // more chances to occur.
    for (int round = 0; round < 6; ++round) {
        fs::remove_all(store.folder());
        pid_t writers[2];
        // The second writer is half a second faster in each round, 44.5 against 45 in the first,
        // so its ride must remain whichever process finishes last.
        const float seconds[2] = {45.0f + round, 44.5f + round};
        for (int w = 0; w < 2; ++w) {
            writers[w] = ::fork();
            ASSERT_GE(writers[w], 0);
            if (writers[w] == 0) {
                std::string message;
                RideRecord ride = rideOf(3, 2, seconds[w]);
                ride.recording.poses.resize(5000); // big enough that the two writes overlap
                for (auto& p : ride.recording.poses) p.body = "PlayerBike/Trail/Hips/Spine";
                // _exit ends the child without running destructors or the remaining tests, which
                // belong to the parent. Only Failed counts as an error, since the slower writer
                // may get New or OldWasFaster depending on who came first.
                _exit(BestRideStore::keepIfFaster(store.pathFor(3, 2), ride, message) == BestRideStore::Kept::Failed ? 1 : 0);
            }
        }
        for (pid_t w : writers) {
            int status = 0;
            ::waitpid(w, &status, 0);
            // Both children must have ended before the file is loaded. A child killed by a signal
            // fails the WIFEXITED part.
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        const ReadRide kept = RideFile::load(store.pathFor(3, 2));
        // An empty error means the file parsed to its end, so it is one complete ride and not a
        // mixture of two writes.
        ASSERT_EQ(kept.error, "") << "round " << round;
        EXPECT_EQ(kept.ride.meta.seconds, seconds[1]) << "round " << round;
    }
}

TEST_F(BestRideStoreTest, AnExportIsACopyOfTheBestRideInTheExportsFolder) {
    BestRideStore store(dir);
    std::string error;
    // With nothing to export the returned path is empty and the reason is in error.
    EXPECT_TRUE(store.exportBest(3, 2, error).empty());
    EXPECT_NE(error.find("no best ride of level 3 with bike 2"), std::string::npos) << error;
    std::string message;
    ASSERT_EQ(BestRideStore::keepIfFaster(store.pathFor(3, 2), rideOf(3, 2, 40), message), BestRideStore::Kept::New);
    const fs::path out = store.exportBest(3, 2, error);
    EXPECT_EQ(out, dir / "exports" / "level3-bike2.ride");
    // Both files are read here, so the export has to leave the kept ride in its place.
    EXPECT_EQ(readText(out), readText(store.pathFor(3, 2)));
}

} // namespace
