// The real binary: a headless script goes through the garage and the level row, rides level 1 to
// the finish and the timer shows the time ridden; a frame drawn under SDL's
// offscreen driver shows the level (not one flat colour).
#include <nlohmann/json.hpp>

#include "game/state/SceneIndex.h"
#include "tests/support/GameProcess.h"
#include "tests/support/Picture.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace content_test {
namespace {

using RunResult = test_support::GameRun;
using test_support::runCommand;

// Runs the built game as a separate process and judges it by what it leaves behind: its exit code,
// a JSON dump of its state, or a screenshot. A test writes its input steps with script(), wraps
// them in a command line with game() and hands that to runCommand. The script, the game's data and
// the results share one scratch folder. GoogleTest builds a new fixture for each test, so the two
// runs have no saved data in common.
class GameRunTest : public ::testing::Test {
protected:
    // Each call overwrites the same script.txt, so a test can have only one script in use at a
    // time. The temporary stream closes at the end of its statement, which writes the text out
    // before the path is returned.
    std::string script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    std::string game(const std::string& flags) const {
        return std::string(FLIPLINE_BINARY) + " --data-dir " + (dir / "data").string() + " " + flags;
    }
    test_support::ScratchFolder dir{"gamerun"};
};

TEST_F(GameRunTest, ScriptTapsTheMenuButtonAndRidesLevelOneToTheFinish) {
    const fs::path out = dir / "out.json";
    const std::string steps = script(
        "wait-scene 1\n"
        "frames 5\n"
        "tap Canvas/Overlays/DailyPanel/Box/Close\n" // a first launch opens the day's reward
        "frames 3\n"
        "tap Canvas/GaragePanel/RideButton\n"
        "frames 3\n"
        "tap Canvas/LevelSelectionPanel/Start\n"
        "wait-scene 2 5\n"
        "key down Space\n"
        "wait 30\n");
    RunResult run = runCommand(game("--headless --script " + steps + " --dump-state " + out.string()));
    // Checked before parsing, because a run that failed may have left no dump to read.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(out));
    EXPECT_EQ(dump["scene"], SceneIndex::Gameplay);
    const nlohmann::json& ride = dump["ride"];
    ASSERT_TRUE(ride.is_object()) << dump.dump(1);
    EXPECT_EQ(ride["level"], 1);
    EXPECT_TRUE(ride["isCompleted"].get<bool>()) << "finished within 30 s";
    EXPECT_FALSE(ride["bike"]["crashed"].get<bool>());
    EXPECT_GT(ride["lastPointPosition"][0].get<float>(), 0.0f) << "passed the checkpoint";
    // The result shows the time ridden.
    const nlohmann::json& texts = dump["texts"];
    // Indexing a const json object with a key it lacks is undefined, so the key is checked first.
    ASSERT_TRUE(texts.contains("Canvas/LevelCompletepanel/Box/Time/Value")) << texts.dump(1);
    const std::string time = texts["Canvas/LevelCompletepanel/Box/Time/Value"];
    // Accepts 10 to 29 whole seconds: "00 : 14s" matches, while "00 : 09s" and "00 : 30s" do not.
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(00 : [1-2]\ds)"))) << time;
    EXPECT_EQ(texts["Canvas/LevelCompletepanel/Box/Level/Value"], "1");
}

TEST_F(GameRunTest, OffscreenFrameOfTheTrackShowsMoreThanOneColour) {
    const fs::path shot = dir / "track.png";
    const std::string ride = script("frames 10\nkey down Up\nwait 2\n");
    RunResult run = runCommand("SDL_VIDEODRIVER=offscreen " +
                               game("--scene 2 --level 1 --script " + ride + " --screenshot " + shot.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const test_support::Picture picture = test_support::Picture::load(shot);
    ASSERT_TRUE(picture.pixels) << picture.error;
    const int w = picture.width, h = picture.height;
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Sky, track, water, bike and the HUD: many colours, spread over the picture's height.
    std::set<uint32_t> colours;
    std::set<uint32_t> rowColours[3];
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = picture.at(x, y);
            const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            colours.insert(rgb);
            // Integer division picks the band: with h = 720, y = 236 gives 708 / 720 = 0, y = 240
            // gives 1, and the last sampled row, 716, gives 2.
            rowColours[3 * y / h].insert(rgb);
        }
    }
    EXPECT_GT(colours.size(), 200u);
    for (const auto& band : rowColours) EXPECT_GT(band.size(), 10u) << "each third of the picture has detail";
}

} // namespace
} // namespace content_test
