// Every recorded ride in content/rides (the ride bot's, one per level and bike), replayed by this
// build, reaches the finish at the time and with the flips the Release build measured and ends in
// its state hash (content/rides/release-hashes.txt), and the riding camera keeps the bike inside
// the middle 60 % of the screen all the way. The rides are split into shards, each its own test,
// so ctest -j spreads them over the cores; a shard takes a run of neighbours in the list (a level
// with every bike), so it builds each level's backdrop and track looks once, not once a ride. The replay runs in this process exactly as the game
// binary runs one (`--headless --no-sound --replay`); RecordedRideTest replays them in the binary.
#include "tools/ridebot/RideManifest.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";
constexpr int kShards = 8;
constexpr float kMiddleFrom = 0.2f, kMiddleTo = 0.8f; // shares of the screen

std::string rerecordCommand(const ridebot::MeasuredRide& r) {
    if (r.level <= 0) return "bash scripts/record-rides.sh (or the ride's own script in content/rides)";
    return "bash scripts/record-rides.sh --level " + std::to_string(r.level) + " --bike " + std::to_string(r.bike);
}

std::string howFar(const ridebot::RideState& s) {
    std::ostringstream out;
    out << (s.finished ? "finished" : s.crashed ? "crashed" : "was still riding") << " after " << s.timer << " s, "
        << s.along << " m along, " << s.checkpoints << " checkpoint(s), flips " << s.frontFlips << " front "
        << s.backFlips << " back";
    return out.str();
}

class RecordedRideReplayTest : public ::testing::TestWithParam<int> {};

TEST_P(RecordedRideReplayTest, EachRideFinishesAsMeasuredWithTheBikeInTheMiddleOfTheScreen) {
    const auto all = ridebot::RideManifest::read(kRides / "release-hashes.txt");
    ASSERT_FALSE(all.empty()) << "no rides in " << (kRides / "release-hashes.txt");
    const size_t shard = static_cast<size_t>(GetParam());
    const size_t from = all.size() * shard / kShards, to = all.size() * (shard + 1) / kShards;
    for (size_t i = from; i < to; ++i) {
        const ridebot::MeasuredRide& r = all[i];
        SCOPED_TRACE(r.file);
        const std::string again = "; if a change to the game moved it on purpose, make it again: " + rerecordCommand(r);
        ASSERT_TRUE(r.timer.has_value()) << r.file << " has no finish time in release-hashes.txt: run "
                                         << "bash scripts/measure-ride-hashes.sh";
        auto run = ridebot::RideRun::replay(kRides / r.file);
        ASSERT_TRUE(run->started()) << r.file << " does not replay (run the game with --replay on it to see why)";
        float left = 1, right = 0, low = 1, high = 0;
        ridebot::RideState atFinish;
        while (!run->ended()) {
            const ridebot::RideState& s = run->watch();
            if (!s.riding || atFinish.finished) continue;
            if (s.finished) atFinish = s;
            if (!s.onScreen) {
                left = -1;
                continue;
            }
            left = std::min(left, s.screenX), right = std::max(right, s.screenX);
            low = std::min(low, s.screenY), high = std::max(high, s.screenY);
        }
        const ridebot::RideState& end = run->state();
        EXPECT_TRUE(end.finished) << r.file << " no longer reaches the finish: it " << howFar(end) << again;
        if (!end.finished) continue;
        EXPECT_EQ(atFinish.timer, *r.timer) << r.file << " finishes at another time: it " << howFar(atFinish)
                                            << ", measured " << *r.timer << " s" << again;
        EXPECT_EQ(end.frontFlips, r.frontFlips) << r.file << ": it " << howFar(end) << again;
        EXPECT_EQ(end.backFlips, r.backFlips) << r.file << ": it " << howFar(end) << again;
        EXPECT_EQ(run->stateHash(), r.hash)
            << r.file << ": this build ends the ride elsewhere than the Release build did (it " << howFar(end)
            << "). If a change to the game moved the ride on purpose, run " << rerecordCommand(r)
            << " and commit the ride and the new hashes; if not, the two builds compute differently (see docs/recording.md).";
        EXPECT_GT(left, kMiddleFrom) << r.file << ": the bike left the middle of the screen on the left (or the camera lost it)";
        EXPECT_LT(right, kMiddleTo) << r.file << ": the bike left the middle of the screen on the right";
        EXPECT_GT(low, kMiddleFrom) << r.file << ": the bike left the middle of the screen at the bottom";
        EXPECT_LT(high, kMiddleTo) << r.file << ": the bike left the middle of the screen at the top";
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RecordedRideReplayTest, ::testing::Range(0, kShards));

} // namespace
