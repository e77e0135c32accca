// The real binary, headless, through the automation contract: a script rides
// level 1 to the finish and the dump holds the result's texts, the coins paid,
// the stars and the opened level; another crashes after the checkpoint,
// revives with coins from the keyboard alone and finishes; a third revives
// with a video, picked with the arrow keys.
#include "tests/ending/EndingScripts.h"
#include "tests/support/GameProcess.h"

#include "game/play/GameManager.h"
#include "game/play/ResultPanel.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using nlohmann::json;

namespace ending_test {
namespace {

constexpr const char* kResult = "Canvas/LevelCompletepanel/Box/";
constexpr int kStartCoins = 100;  // a new player's coins
constexpr int kLevel = 1;

class EndingRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir / "data");
    }

    /// Runs level 1 headless with the recorded ride's start values and this script; the dump at the end.
    /// `start` is where the run begins: straight in level 1, or (empty) at the splash, which starts the
    /// game's services (the ads among them) as a player's launch does.
    json ride(const std::string& steps, const std::string& flags = "", const std::string& start = " --scene 2 --level 1") {
        const fs::path script = dir / "script.txt", out = dir / "out.json";
        std::ofstream(script) << steps;
        const auto run = test_support::runGame("--headless --data-dir " + (dir / "data").string() +
                                               start + " --seed 7 --now 2027-01-05T10:00:00 --os-level 33"
                                               " --memory-mb 4096 --script " + script.string() + " --dump-state " +
                                               out.string() + flags);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        std::ifstream in(out);
        if (!in) return json::object();
        return json::parse(in);
    }
    static std::string text(const json& dump, const std::string& path) {
        const json& texts = dump["texts"];
        return texts.contains(path) ? texts[path].get<std::string>() : "<no text at " + path + ">";
    }
    static bool active(const json& dump, const std::string& path) {
        const json& list = dump["active"];
        return std::find(list.begin(), list.end(), path) != list.end();
    }
    static int pref(const json& dump, const std::string& key) { return dump["prefs"].value(key, -1); }
    static int events(const json& dump, const std::string& name) {
        int n = 0;
        for (const json& e : dump["events"]) n += e.value("name", "") == name ? 1 : 0;
        return n;
    }
    // Every result line agrees with the stars, the flips and the payout.
    static void expectResult(const json& dump, int coinsBefore) {
        const int stars = pref(dump, "Star1");
        ASSERT_GE(stars, 1) << dump["prefs"].dump();
        ASSERT_LE(stars, 3);
        const int flips = std::stoi(text(dump, std::string(kResult) + "Flips/Value"));
        const int pay = ResultPanel::payout(kLevel, flips, stars);
        EXPECT_EQ(text(dump, std::string(kResult) + "Level/Value"), "1");
        EXPECT_EQ(text(dump, std::string(kResult) + "Level/Coins"), "200");
        EXPECT_EQ(text(dump, std::string(kResult) + "Flips/Coins"), std::to_string(flips * ResultPanel::kCoinsPerFlip));
        EXPECT_EQ(text(dump, std::string(kResult) + "Time/Coins"), std::to_string(stars * ResultPanel::kCoinsPerStar));
        EXPECT_EQ(text(dump, std::string(kResult) + "Total/Value"), std::to_string(pay));
        EXPECT_EQ(pref(dump, "Coins"), coinsBefore + pay) << "paid once";
        EXPECT_EQ(pref(dump, "Levels"), kLevel) << "finishing the highest open level opens the next";
        EXPECT_EQ(pref(dump, "numberComplete"), 1);
        const std::string hint = text(dump, std::string(kResult) + "StarHint");
        if (stars == 3) EXPECT_EQ(hint, "") << "three stars need no hint";
        else EXPECT_EQ(hint.rfind(stars == 2 ? "Time for 3 Stars: " : "Time for 2 Stars: ", 0), 0u) << hint;
        EXPECT_TRUE(active(dump, std::string(kResult) + "Buttons")) << "the buttons came up after the count";
        EXPECT_TRUE(active(dump, std::string(kResult) + "Total/Paid")) << "the end marker";
        EXPECT_EQ(dump["focus"]["button"], std::string(kResult) + "Buttons/Next") << "Return goes on";
        EXPECT_FALSE(active(dump, "Canvas/LevelFailedPanel"));
    }
    test_support::ScratchFolder dir{"ending"};
};

TEST_F(EndingRunTest, LevelOneRiddenToTheFinishShowsAndPaysTheResult) {
    const json dump = ride(scripts::finishLevelOne());
    ASSERT_TRUE(dump.contains("ride")) << dump.dump(1).substr(0, 2000);
    EXPECT_TRUE(dump["ride"]["isCompleted"].get<bool>());
    EXPECT_FALSE(dump["ride"]["bike"]["crashed"].get<bool>());
    expectResult(dump, kStartCoins);
    EXPECT_EQ(events(dump, "winLevel"), 1);
}

TEST_F(EndingRunTest, ACrashPastTheCheckpointRevivesWithCoinsFromTheKeyboardAndFinishes) {
    constexpr int kCoins = 5000;
    ASSERT_TRUE(engine::Prefs::open(dir / "data"));
    engine::Prefs::setInt("Coins", kCoins);
    engine::Prefs::close();
    const int price = GameManager::revivePrice(kLevel);
    // The crash, the offer 4 s later with "Revive" focused, Return; the reload puts the bike at the
    // checkpoint, and the throttle takes it to the finish.
    const json dump = ride(scripts::crashAfterTheCheckpoint() + "wait 4.5\nkey tap Return\nframes 10\n" +
                           scripts::rideOnFromTheCheckpoint() + "wait 12\n");
    ASSERT_TRUE(dump.contains("ride")) << dump.dump(1).substr(0, 2000);
    EXPECT_EQ(events(dump, "ReviveShow"), 1) << "the crash offered the revive";
    EXPECT_EQ(events(dump, "ReviveByCoin"), 1) << "paid with coins once";
    EXPECT_TRUE(dump["ride"]["isCompleted"].get<bool>());
    EXPECT_FALSE(dump["ride"]["bike"]["crashed"].get<bool>()) << "the revived attempt finished";
    EXPECT_GT(dump["ride"]["lastPointPosition"][0].get<float>(), 0.0f);
    expectResult(dump, kCoins - price);
    EXPECT_EQ(events(dump, "winLevel"), 1);
}

TEST_F(EndingRunTest, ACrashPastTheCheckpointRevivesWithAVideoPickedByTheArrowsAndFinishes) {
    // A new player's coins do not buy a revive: the video does. The stand-in's video counts down
    // 1 s and closes itself half a second later; the game's clock stands still meanwhile, so the
    // script waits in frames.
    // From the launch: the ads are the splash's to start. Through the menu to level 1, as a player goes.
    const std::string toLevelOne = "wait-scene 1\nframes 20\ntap Canvas/Overlays/DailyPanel/Box/Close\nframes 20\n"
                                   "tap Canvas/GaragePanel/RideButton\nframes 20\ntap Canvas/LevelSelectionPanel/Start\n"
                                   "wait-scene 2 5\n";
    const json dump = ride(toLevelOne + scripts::crashAfterTheCheckpoint() +
                               // The menu was tapped: the first key only brings the focus ring back.
                               "wait 5.5\nkey tap Right\nframes 2\nkey tap Right\nframes 2\nkey tap Return\nframes 240\n" +
                               scripts::rideOnFromTheCheckpoint() + "wait 12\n",
                           " --ads rewardedSeconds=1,autoCloseSeconds=0.5", "");
    ASSERT_TRUE(dump.contains("ride")) << dump.dump(1).substr(0, 2000);
    EXPECT_EQ(events(dump, "ReviveShow"), 1) << "the crash offered the revive";
    EXPECT_EQ(events(dump, "ReviveByVideo"), 1) << "revived by the video once";
    EXPECT_EQ(events(dump, "ReviveByCoin"), 0) << "no coins taken";
    EXPECT_TRUE(dump["ride"]["isCompleted"].get<bool>());
    EXPECT_FALSE(dump["ride"]["bike"]["crashed"].get<bool>()) << "the revived attempt finished";
    EXPECT_EQ(dump["timeScale"].get<float>(), 1.0f) << "the clock runs again after the video";
    expectResult(dump, kStartCoins);
}

} // namespace
} // namespace ending_test
