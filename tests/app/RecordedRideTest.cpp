// Every recorded ride in content/rides, replayed by this build, must end in the state hash the
// Release build reached (content/rides/release-hashes.txt): optimised and sanitized code compute
// the same ride bit for bit.
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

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

TEST(RecordedRideTest, EveryRideEndsInTheHashTheReleaseBuildReached) {
    const auto hashes = releaseHashes();
    for (const auto& entry : fs::directory_iterator(kRides)) {
        if (entry.path().extension() == ".rec") {
            EXPECT_TRUE(hashes.count(entry.path().filename().string()))
                << entry.path().filename() << " has no hash: run scripts/measure-ride-hashes.sh";
        }
    }
    ASSERT_FALSE(hashes.empty()) << "no hashes in " << (kRides / "release-hashes.txt");
    for (const auto& [ride, expected] : hashes) {
        const auto run = test_support::runGame("--headless --print-hash --replay " + (kRides / ride).string());
        ASSERT_EQ(run.exitCode, 0) << ride << ":\n" << run.output;
        const size_t at = run.output.find("state hash ");
        ASSERT_NE(at, std::string::npos) << run.output;
        const std::string got = run.output.substr(at + 11, 16);
        EXPECT_EQ(got, expected) << ride << ": this build ends the ride elsewhere than the Release build did. If a change "
                                 << "to the game moved the ride on purpose, run scripts/measure-ride-hashes.sh and commit "
                                 << "the new hashes; if not, the two builds compute differently (see docs/recording.md).";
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
TEST(RecordedRideTest, AMachineWithoutFmaEndsTheRidesTheSame) {
    if (!cpuHasFma()) GTEST_SKIP() << "this CPU has no FMA: glibc already takes the versions without it";
    for (const auto& [ride, expected] : releaseHashes()) {
        const std::string flags = "--headless --print-hash --replay " + (kRides / ride).string();
        const auto withFma = test_support::runGame(flags);
        const auto without = test_support::runGameWithEnv("GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA", flags);
        ASSERT_EQ(without.exitCode, 0) << without.output;
        const size_t a = withFma.output.find("state hash "), b = without.output.find("state hash ");
        ASSERT_NE(a, std::string::npos) << withFma.output;
        ASSERT_NE(b, std::string::npos) << without.output;
        EXPECT_EQ(without.output.substr(b, 27), withFma.output.substr(a, 27)) << ride;
    }
}

// The ride bot runs with sound switched off: sources only keep their clocks, so the ride must end
// in the very state a run that mixes its sound reaches.
TEST(RecordedRideTest, SoundSwitchedOffEndsTheRideTheSame) {
    const auto hashes = releaseHashes();
    ASSERT_TRUE(hashes.count("level1.rec"));
    const auto run = test_support::runGame("--headless --no-sound --print-hash --replay " + (kRides / "level1.rec").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const size_t at = run.output.find("state hash ");
    ASSERT_NE(at, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(at + 11, 16), hashes.at("level1.rec"));
}

} // namespace
