// The real binary: a headless script goes through the garage and the level row, rides level 1 to
// the finish and the timer shows the time ridden; a frame drawn under SDL's
// offscreen driver shows the level (not one flat colour).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <nlohmann/json.hpp>

#include "game/state/SceneIndex.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace content_test {
namespace {

using RunResult = test_support::GameRun;
using test_support::runCommand;

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flipline-gamerun-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    std::string game(const std::string& flags) const {
        return std::string(FLIPLINE_BINARY) + " --data-dir " + (dir / "data").string() + " " + flags;
    }
    fs::path dir;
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
    ASSERT_TRUE(texts.contains("Canvas/LevelCompletepanel/Box/Time/Value")) << texts.dump(1);
    const std::string time = texts["Canvas/LevelCompletepanel/Box/Time/Value"];
    EXPECT_TRUE(std::regex_match(time, std::regex(R"(00 : [1-2]\ds)"))) << time;
    EXPECT_EQ(texts["Canvas/LevelCompletepanel/Box/Level/Value"], "1");
}

TEST_F(GameRunTest, OffscreenFrameOfTheTrackShowsMoreThanOneColour) {
    const fs::path shot = dir / "track.png";
    const std::string ride = script("frames 10\nkey down Up\nwait 2\n");
    RunResult run = runCommand("SDL_VIDEODRIVER=offscreen " +
                               game("--scene 2 --level 1 --script " + ride + " --screenshot " + shot.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Sky, track, water, bike and the HUD: many colours, spread over the picture's height.
    std::set<uint32_t> colours;
    std::set<uint32_t> rowColours[3];
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = pixels + 3 * (size_t(y) * size_t(w) + size_t(x));
            const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            colours.insert(rgb);
            rowColours[3 * y / h].insert(rgb);
        }
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u);
    for (const auto& band : rowColours) EXPECT_GT(band.size(), 10u) << "each third of the picture has detail";
}

} // namespace
} // namespace content_test
