// The real binary from the splash to a finished level and back, headless and in
// a window under Xvfb, by the shipped script (scripts/menu-trip.txt): the garage
// (after the first day's reward panel is closed), the level row, level 1 ridden
// to the finish by bike 0's recorded ride (content/rides), the result's "Next"
// into level 2, "Home" from its pause panel, and the menu then shows the coins
// and stars earned and level 2 as the next tile. The ride started from the menu
// finishes at the time it was measured at. The window's trip runs at 640 x 360;
// then the menu's screenshot script (scripts/menu-shots.sh) takes the daily
// panel, the garage and the level row at 1280 x 720 and the pixels are read back.
#include <nlohmann/json.hpp>

#include "game/state/SceneIndex.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"
#include "tests/support/WindowShots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace content_test {
namespace {

const char* const kTile = "LevelBackdrop/Levels/Row/Tile";
constexpr double kRideFinish = 12.6333122; // seconds, its finish time (content/rides/release-hashes.txt)

class MenuRunTest : public ::testing::Test {
protected:
    // The whole trip: the shipped script (scripts/menu-trip.txt), its ride read from this checkout
    // and its dumps written into the test's folder.
    std::string tripScript() const {
        std::string text = test_support::readText(std::string(FLIPLINE_SOURCE_DIR) + "/scripts/menu-trip.txt");
        replaceAll(text, "ride content/", std::string("ride ") + FLIPLINE_CONTENT_DIR + "/");
        replaceAll(text, "dump menu-trip-", "dump " + (dir / "").string());
        const fs::path file = dir / "trip.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    static void replaceAll(std::string& text, const std::string& from, const std::string& to) {
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }

    void checkTrip() const {
        const nlohmann::json ridden = nlohmann::json::parse(std::ifstream(dir / "ridden.json"));
        EXPECT_EQ(ridden["ride"]["isCompleted"], true) << "the recorded ride reached its end";
        EXPECT_NEAR(ridden["ride"]["timer"].get<double>(), kRideFinish, 0.05) << "at the time it was measured at";
        const nlohmann::json home = nlohmann::json::parse(std::ifstream(dir / "home.json"));
        const nlohmann::json row = nlohmann::json::parse(std::ifstream(dir / "row.json"));
        EXPECT_EQ(home["scene"], SceneIndex::Menu);
        const nlohmann::json& prefs = home["prefs"];
        EXPECT_EQ(prefs["Levels"], 1) << "level 1 finished";
        const int stars = prefs.value("Star1", 0);
        EXPECT_GE(stars, 1);
        EXPECT_GT(prefs["Coins"].get<int>(), 100) << "the ride paid";
        EXPECT_EQ(home["texts"]["Canvas/TopBar/Coins/Value"], std::to_string(prefs["Coins"].get<int>()));
        EXPECT_EQ(home["texts"]["Canvas/TopBar/Stars/Value"], std::to_string(stars) + "/60");
        const auto& active = row["active"];
        auto isActive = [&](const std::string& path) { return std::find(active.begin(), active.end(), path) != active.end(); };
        EXPECT_TRUE(isActive(std::string(kTile) + "1/arow/DoneMarker")) << "level 1 shows as done";
        EXPECT_TRUE(isActive(std::string(kTile) + "2/arow/SelectedMarker")) << "level 2 is the one to play";
        EXPECT_FALSE(isActive(std::string(kTile) + "2/phao")) << "and it is unlocked";
        EXPECT_TRUE(isActive(std::string(kTile) + "3/phao")) << "level 3 stays locked";
        EXPECT_EQ(row["statics"]["MainMenu"]["CurrentLevel"], 2);
    }

    test_support::ScratchFolder dir{"menurun"};
};

TEST_F(MenuRunTest, HeadlessFromTheSplashThroughLevelOneAndBackToTheMenu) {
    const auto run = test_support::runGame("--headless --data-dir " + (dir / "data").string() + " --script " + tripScript());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    checkTrip();
}

using test_support::accent;
using test_support::dark;
using test_support::Picture;
using test_support::white;

TEST_F(MenuRunTest, InAWindowTheTripMatchesAndTheMenuScreensShowWhereTheyShould) {
    test_support::WindowShots shots(dir.path());
    if (!shots.running()) GTEST_SKIP() << shots.skipReason();
    // The trip in a 640 x 360 window (a quarter of the pixels for llvmpipe: a loaded machine keeps up),
    // on a folder of its own; then the screens of a first launch at 1280 x 720, by the script.
    ASSERT_TRUE(shots.run(shots.dataFolder("trip", 640, 360), tripScript()));
    checkTrip();
    // The menu's screenshot script, on this test's display, for three of its states.
    const auto run = test_support::runCommand("bash " + std::string(FLIPLINE_SOURCE_DIR) + "/scripts/menu-shots.sh --binary " +
                                              FLIPLINE_BINARY + " --out " + (dir / "shots").string() +
                                              " --sizes 1280x720 daily garage level-row");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const fs::path pictures = dir / "shots" / "1280x720";
    EXPECT_FALSE(fs::exists(pictures / "05-locked-tile.png")) << "a state not asked for is not taken";

    const Picture daily = Picture::load(pictures / "01-daily.png");
    ASSERT_TRUE(daily.pixels) << daily.error;
    ASSERT_EQ(daily.width, 1280);
    ASSERT_EQ(daily.height, 720);
    // Six cards across the middle: today's (the first) framed orange, the five to come grey.
    // Cards 140 wide, 150 apart, centred 22 below the middle; a 6-unit frame shows their state.
    const int frameLeft = 640 - int(2.5 * 150) - 70 + 1, top = 382 - 135 + 10, bottom = 382 + 135 - 80;
    EXPECT_GT(daily.share(frameLeft, top, frameLeft + 4, bottom, accent), 0.5) << "today's card frame";
    EXPECT_LT(daily.share(frameLeft + 150, top, frameLeft + 154, bottom, accent), 0.1) << "a future card is not";
    EXPECT_GT(daily.share(440, 145, 840, 195, accent), 0.02) << "the heading";

    const Picture garage = Picture::load(pictures / "03-garage.png");
    ASSERT_TRUE(garage.pixels) << garage.error;
    // The ride button, bottom centre (260 x 84, 66 up, over the ad banner): green with its white word.
    const int buttonTop = 720 - 66 - 80, buttonBottom = 720 - 70;
    auto green = [](int r, int g, int b) { return g > r + 30 && g > b + 30; };
    EXPECT_GT(garage.share(530, buttonTop, 750, buttonBottom, green), 0.4) << "ride button face";
    EXPECT_GT(garage.share(530, buttonTop, 750, buttonBottom, white), 0.02) << "RIDE on it";
    // The turntable's orange rim and the bike above it, in the middle of the picture.
    EXPECT_GT(garage.share(340, 300, 940, 560, accent), 0.01) << "turntable rim";
    EXPECT_GT(garage.share(520, 200, 760, 480, dark), 0.05) << "the bike's tyres and rider";
    // The coin counter's panel, top left.
    EXPECT_GT(garage.share(30, 30, 250, 80, dark), 0.5);

    const Picture levels = Picture::load(pictures / "04-level-row.png");
    ASSERT_TRUE(levels.pixels) << levels.error;
    // The start button, bottom centre, green; the tiles (blue) in the middle band; level 1's orange frame.
    EXPECT_GT(levels.share(500, buttonTop, 780, buttonBottom, green), 0.4);
    EXPECT_GT(levels.share(0, 200, 1280, 520, [](int r, int, int b) { return b > r + 40 && b > 100; }), 0.01) << "tiles";
    EXPECT_GT(levels.share(0, 200, 1280, 520, accent), 0.002) << "the selected frame";
    EXPECT_GT(levels.share(0, 200, 1280, 520, white), 0.0002) << "the tile numbers (white, outlined)";
}

} // namespace
} // namespace content_test
