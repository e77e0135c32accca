// The recorded rides in content/rides, replayed by this build's game binary: with glibc's FMA maths
// masked a ride of every level (and the gallery's) ends in the state hash the Release build reached
// (content/rides/release-hashes.txt), a ride ends the same with sound on and off, and every ride is
// measured. Finish, time, flips, hash and camera of every ride in this build: RecordedRideReplayTest
// (tests/tools), which replays them all in its own process as the binary would. The rides are
// split into shards, each its own test, so ctest -j spreads them over the cores.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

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

std::string hashIn(const std::string& output) {
    const size_t at = output.find("state hash ");
    return at == std::string::npos ? "" : output.substr(at + 11, 16);
}

// "level3-bike2.rec" -> {3, 2}; rides named otherwise (the gallery's) -> {0, 0}.
std::pair<int, int> levelAndBike(const std::string& file) {
    int level = 0, bike = 0;
    char tail = 0;
    if (std::sscanf(file.c_str(), "level%d-bike%d.re%c", &level, &bike, &tail) != 3 || tail != 'c') return {0, 0};
    return {level, bike};
}

// The rides the FMA-masked replays take: the gallery (every prop kind) and one ride of each level,
// its bike turning with the level so that every bike comes up. Which maths glibc picks is a matter
// of the CPU, not of the level or bike; every ride of every bike is replayed in full by
// RecordedRideReplayTest, and a second full pass in a process per ride would double CI's time.
std::vector<MeasuredRide> fmaSample(const std::vector<MeasuredRide>& all) {
    int bikes = 1;
    for (const MeasuredRide& r : all) bikes = std::max(bikes, levelAndBike(r.file).second + 1);
    std::vector<MeasuredRide> out;
    for (const MeasuredRide& r : all) {
        const auto [level, bike] = levelAndBike(r.file);
        if (level == 0 || bike == level % bikes) out.push_back(r);
    }
    return out;
}

class RecordedRideTest : public ::testing::TestWithParam<int> {
protected:
    std::vector<MeasuredRide> shard() const {
        std::vector<MeasuredRide> out;
        const auto sample = fmaSample(measuredRides());
        for (size_t i = 0; i < sample.size(); ++i) {
            if (static_cast<int>(i % kShards) == GetParam()) out.push_back(sample[i]);
        }
        return out;
    }
};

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

TEST(RecordedRideListTest, TheFmaSampleHoldsEveryLevelEveryBikeAndTheGallery) {
    const auto all = measuredRides();
    const auto sample = fmaSample(all);
    std::set<int> levels, bikes, sampledLevels, sampledBikes;
    bool gallery = false;
    for (const MeasuredRide& r : all) {
        const auto [level, bike] = levelAndBike(r.file);
        if (level > 0) levels.insert(level), bikes.insert(bike);
    }
    for (const MeasuredRide& r : sample) {
        const auto [level, bike] = levelAndBike(r.file);
        gallery = gallery || r.file == "gallery.rec";
        if (level > 0) sampledLevels.insert(level), sampledBikes.insert(bike);
    }
    EXPECT_TRUE(gallery);
    EXPECT_EQ(sampledLevels, levels) << "a ride of every level";
    if (levels.size() >= bikes.size()) {
        EXPECT_EQ(sampledBikes, bikes) << "every bike";
    }
    EXPECT_EQ(sample.size(), levels.size() + 1) << "one ride a level, and the gallery";
}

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
