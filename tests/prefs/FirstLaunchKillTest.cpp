// The real game binary killed with SIGKILL at many points around its first
// launch: the stored settings then hold every first-launch value or none, and
// the next launch finishes with a complete first launch either way.
#include "tests/prefs/ChildProcess.h"
#include "tests/prefs/PrefsFixture.h"
#include "tests/support/GameProcess.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

using engine::Prefs;
using flipline_test::ChildProcess;
using flipline_test::PrefsFixture;
using flipline_test::TempDir;

namespace {

const char* const kFirstLaunchKeys[] = {
    "StartFirstGame", "FirstLogin", "Levels",  "Rates",   "numberComplete",
    "Coins",          "BikeModels", "Bike0",   "UseCoinNumberRevive", "WaterHD",
};
constexpr int kKeyCount = static_cast<int>(std::size(kFirstLaunchKeys));

// How many first-launch keys the folder's stored settings hold.
int storedFirstLaunchKeys(const std::filesystem::path& dir) {
    EXPECT_TRUE(Prefs::open(dir));
    int stored = 0;
    for (const char* key : kFirstLaunchKeys) stored += Prefs::hasKey(key) ? 1 : 0;
    Prefs::close();
    return stored;
}

// Starts a first launch and kills it `delay` after it logged the line that
// comes just before the first-launch writes.
void killFirstLaunch(const std::filesystem::path& dir, std::chrono::microseconds delay) {
    ChildProcess game({FLIPLINE_BINARY, "--headless", "--data-dir", dir.string(), "--frames", "100000"}, true);
    ASSERT_TRUE(game.started());
    std::string line;
    bool reached = false;
    while (!reached && game.readLine(line)) reached = line.find("First Load Game") != std::string::npos;
    ASSERT_TRUE(reached) << "the game never logged its first launch";
    std::this_thread::sleep_for(delay);
    game.killHard();
    game.wait();
}

} // namespace

TEST_F(PrefsFixture, FirstLaunchKilledAnywhereIsWholeOrNoneAndTheNextLaunchCompletesIt) {
    // 0 to 2.25 ms after the line: before, inside and after the commit, on a slow
    // sanitizer build and on a fast one.
    constexpr int kKills = 16;
    constexpr int kStepMicros = 150;
    for (int k = 0; k < kKills; ++k) {
        SCOPED_TRACE("kill " + std::to_string(k * kStepMicros) + " us after the first-launch line");
        TempDir run;
        const std::filesystem::path dir = run.path() / "data";
        killFirstLaunch(dir, std::chrono::microseconds(k * kStepMicros));
        const int stored = storedFirstLaunchKeys(dir);
        EXPECT_TRUE(stored == 0 || stored == kKeyCount) << stored << " of " << kKeyCount << " first-launch keys";

        // Restarting a few of them shows what a player would get.
        if (k % 8 != 0) continue;
        const std::filesystem::path dump = run.path() / "dump.json";
        auto restart = test_support::runGame("--headless --data-dir " + dir.string() + " --frames 2 --dump-state " +
                                             dump.string());
        ASSERT_EQ(restart.exitCode, 0) << restart.output;
        nlohmann::json prefs = nlohmann::json::parse(flipline_test::readFile(dump))["prefs"];
        for (const char* key : kFirstLaunchKeys) EXPECT_TRUE(prefs.contains(key)) << key;
        EXPECT_EQ(prefs.value("StartFirstGame", 0), 1);
        EXPECT_EQ(prefs.value("Bike0", 0), 1);
        EXPECT_GT(prefs.value("Coins", 0), 0);
    }
}
