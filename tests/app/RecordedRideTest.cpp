// Every recorded ride in content/rides (one per level and bike, found by the ride bot), replayed by
// this build, must reach the finish at the time and with the flips the Release build measured, and
// end in the state hash the Release build reached (content/rides/release-hashes.txt): optimised
// and sanitized code compute the same ride bit for bit. The rides are split into shards, each its
// own test, so ctest -j spreads them over the cores.
#include "tests/support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";
constexpr int kShards = 8;

struct MeasuredRide {
    std::string file;  // "level3-bike0.rec"
    std::string hash;
    float timer = 0;   // seconds at the finish
    int frontFlips = 0, backFlips = 0;
    bool measured = false; // all five columns were there
};

std::vector<MeasuredRide> measuredRides() {
    std::vector<MeasuredRide> rides;
    std::ifstream in(kRides / "release-hashes.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        MeasuredRide ride;
        fields >> ride.file >> ride.hash;
        ride.measured = static_cast<bool>(fields >> ride.timer >> ride.frontFlips >> ride.backFlips);
        rides.push_back(ride);
    }
    return rides;
}

// "level3-bike0.rec" -> "--level 3 --bike 0": the one command that makes it again.
std::string rerecordCommand(const std::string& file) {
    int level = 0, bike = 0;
    if (std::sscanf(file.c_str(), "level%d-bike%d.rec", &level, &bike) != 2) return "bash scripts/record-rides.sh";
    return "bash scripts/record-rides.sh --level " + std::to_string(level) + " --bike " + std::to_string(bike);
}

std::string howFar(const nlohmann::json& ride) {
    std::ostringstream out;
    const bool crashed = ride["bike"].is_object() && ride["bike"].value("crashed", false);
    out << (ride.value("isCompleted", false) ? (crashed ? "crashed" : "finished") : "was still riding") << " after "
        << ride.value("timer", 0.0f) << " s";
    if (ride["progress"].is_object()) {
        out << ", " << ride["progress"].value("value", 0.0f) << " m of " << ride["progress"].value("max", 0.0f) << " m";
    }
    out << ", flips " << ride.value("front_flips", 0) << " front " << ride.value("back_flips", 0) << " back";
    return out.str();
}

std::string hashIn(const std::string& output) {
    const size_t at = output.find("state hash ");
    return at == std::string::npos ? "" : output.substr(at + 11, 16);
}

class RecordedRideTest : public ::testing::TestWithParam<int> {
protected:
    std::vector<MeasuredRide> shard() const {
        std::vector<MeasuredRide> out;
        const auto all = measuredRides();
        for (size_t i = 0; i < all.size(); ++i) {
            if (static_cast<int>(i % kShards) == GetParam()) out.push_back(all[i]);
        }
        return out;
    }
};

TEST_P(RecordedRideTest, EachRideFinishesAtItsTimeWithItsFlipsInItsHash) {
    const fs::path dump = fs::temp_directory_path() / ("flipline-recorded-" + std::to_string(::getpid()) + ".json");
    for (const MeasuredRide& r : shard()) {
        SCOPED_TRACE(r.file);
        const std::string again = "; if a change to the game moved it on purpose, make it again: " + rerecordCommand(r.file);
        ASSERT_TRUE(r.measured) << r.file << " has no finish time and flips in release-hashes.txt: run "
                                << "bash scripts/measure-ride-hashes.sh";
        const auto run = test_support::runGame("--headless --no-sound --print-hash --replay " + (kRides / r.file).string() +
                                               " --dump-state " + dump.string());
        ASSERT_EQ(run.exitCode, 0) << r.file << " does not replay:\n" << run.output;
        const nlohmann::json state = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
        fs::remove(dump);
        ASSERT_TRUE(state.is_object() && state["ride"].is_object()) << r.file << ": the replay has no ride";
        const nlohmann::json& ride = state["ride"];
        const bool finished = ride.value("isCompleted", false) && !ride["bike"].value("crashed", true);
        EXPECT_TRUE(finished) << r.file << " no longer reaches the finish: it " << howFar(ride) << again;
        if (!finished) continue;
        EXPECT_EQ(ride.value("timer", 0.0f), r.timer) << r.file << " finishes at another time: it " << howFar(ride)
                                                      << ", recorded " << r.timer << " s" << again;
        EXPECT_EQ(ride.value("front_flips", -1), r.frontFlips) << r.file << ": it " << howFar(ride) << again;
        EXPECT_EQ(ride.value("back_flips", -1), r.backFlips) << r.file << ": it " << howFar(ride) << again;
        EXPECT_EQ(hashIn(run.output), r.hash)
            << r.file << ": this build ends the ride elsewhere than the Release build did (it " << howFar(ride)
            << "). If a change to the game moved the ride on purpose, run " << rerecordCommand(r.file)
            << " and commit the ride and the new hashes; if not, the two builds compute differently (see docs/recording.md).";
    }
}

bool cpuHasFma() {
    std::ifstream in("/proc/cpuinfo");
    std::string word;
    while (in >> word) {
        if (word == "fma") return true;
    }
    return false;
}

// glibc picks FMA versions of sinf, cosf, powf (which Bullet calls) and of expf, sin, cos, atan2
// (which we call) on CPUs that have FMA. Masking FMA makes this machine take the versions an
// older CPU would: the rides must end the same, or recordings would not travel between machines.
TEST_P(RecordedRideTest, AMachineWithoutFmaEndsTheRidesTheSame) {
    if (!cpuHasFma()) GTEST_SKIP() << "this CPU has no FMA: glibc already takes the versions without it";
    for (const MeasuredRide& r : shard()) {
        const auto without = test_support::runGameWithEnv("GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA",
                                                          "--headless --no-sound --print-hash --replay " + (kRides / r.file).string());
        ASSERT_EQ(without.exitCode, 0) << without.output;
        EXPECT_EQ(hashIn(without.output), r.hash) << r.file << " ends elsewhere on a CPU without FMA";
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, RecordedRideTest, ::testing::Range(0, kShards));

TEST(RecordedRideListTest, EveryRideIsMeasuredAndEveryMeasureHasItsRide) {
    const auto measured = measuredRides();
    ASSERT_FALSE(measured.empty()) << "no rides in " << (kRides / "release-hashes.txt");
    for (const auto& entry : fs::directory_iterator(kRides)) {
        if (entry.path().extension() != ".rec") continue;
        bool found = false;
        for (const MeasuredRide& r : measured) found = found || r.file == entry.path().filename();
        EXPECT_TRUE(found) << entry.path().filename() << " has no hash: run bash scripts/measure-ride-hashes.sh";
    }
    for (const MeasuredRide& r : measured) {
        EXPECT_TRUE(fs::exists(kRides / r.file)) << r.file << " is measured but not in content/rides";
    }
}

// The ride bot and the shards above run with sound switched off: sources only keep their clocks,
// so a ride must end in the very state a run that mixes its sound (a player's) reaches.
TEST(RecordedRideSoundTest, SoundSwitchedOffEndsTheRideTheSame) {
    const auto measured = measuredRides();
    ASSERT_FALSE(measured.empty());
    const std::string ride = (kRides / measured.front().file).string();
    const auto quiet = test_support::runGame("--headless --no-sound --print-hash --replay " + ride);
    const auto sound = test_support::runGame("--headless --print-hash --replay " + ride);
    ASSERT_EQ(quiet.exitCode, 0) << quiet.output;
    ASSERT_EQ(sound.exitCode, 0) << sound.output;
    EXPECT_EQ(hashIn(sound.output), measured.front().hash) << ride;
    EXPECT_EQ(hashIn(quiet.output), hashIn(sound.output)) << ride;
}

} // namespace
