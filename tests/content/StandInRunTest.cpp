// The real binary with the stand-in scenes: a headless script taps the menu's
// button and rides, and a frame drawn under SDL's offscreen driver shows the
// track (not one flat colour).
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

constexpr float kStartX = 6; // metres, where the test track's bike spawns

using RunResult = test_support::GameRun;
using test_support::runCommand;

class StandInRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("flipline-standin-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so what an earlier run may have left is removed
        // first.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Returns the path for the command line. The stream is a temporary, closed at the end of its
    // statement, so the text is on file before the game starts. A second call in one test replaces
    // the first script.
    std::string script(const std::string& text) {
        const fs::path file = dir / "script.txt";
        std::ofstream(file) << text;
        return file.string();
    }
    // Progress goes into the test's own folder, so each run starts fresh and a player's saved data
    // is left alone.
    std::string game(const std::string& flags) const {
        return std::string(FLIPLINE_BINARY) + " --data-dir " + (dir / "data").string() + " " + flags;
    }
    fs::path dir;
};

TEST_F(StandInRunTest, ScriptTapsTheMenuButtonAndRidesTheTrack) {
    const fs::path out = dir / "out.json";
    // Scene 1 is the menu and scene 2 the ride. The key is never released, so the bike is under
    // throttle for the whole five seconds, which the clock at the end must show as 00:05.
    const std::string ride = script(
        "wait-scene 1\n"
        "tap Canvas/RideButton\n"
        "wait-scene 2 5\n"
        "key down Up\n"
        "wait 5\n");
    RunResult run = runCommand(game("--headless --script " + ride + " --dump-state " + out.string()));
    // A run that failed may have written no dump, so stop here and show its output before parsing.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json dump = nlohmann::json::parse(std::ifstream(out));
    EXPECT_EQ(dump["scene"], SceneIndex::Gameplay);
    const nlohmann::json& bike = dump["testTrack"];
    ASSERT_TRUE(bike.is_object()) << dump.dump(1);
    EXPECT_GT(bike["position"][0].get<float>() - kStartX, 20.0f);
    // The height part of the bike's up direction is 1 when level; 0.8 allows a lean of about 37
    // degrees.
    EXPECT_GT(bike["up"][1].get<float>(), 0.8f) << "upright";
    EXPECT_TRUE(bike["rearGrounded"].get<bool>());
    EXPECT_FALSE(bike["finished"].get<bool>());
    const std::string speed = dump["texts"]["Canvas/Speed"];
    EXPECT_TRUE(std::regex_match(speed, std::regex(R"(\d+\.\d km/h)"))) << speed;
    // stof reads the leading number and stops at the space, so "34.5 km/h" gives 34.5.
    EXPECT_GT(std::stof(speed), 30.0f);
    EXPECT_EQ(dump["texts"]["Canvas/Time"], "00:05");
}

TEST_F(StandInRunTest, OffscreenFrameOfTheTrackShowsMoreThanOneColour) {
    const fs::path shot = dir / "track.png";
    const std::string ride = script("frames 10\nkey down Up\nwait 2\n");
    // The variable is set for this one command only, and --scene 2 goes straight to the track
    // without the menu.
    RunResult run = runCommand("SDL_VIDEODRIVER=offscreen " +
                               game("--scene 2 --script " + ride + " --screenshot " + shot.string()));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int w = 0, h = 0, channels = 0;
    // The final 3 asks for RGB whatever the file holds, so a pixel is three bytes and the index
    // below steps by 3, not by channels.
    unsigned char* pixels = stbi_load(shot.string().c_str(), &w, &h, &channels, 3);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 720);
    // Sky, road, field, bike and text: many colours, spread over the picture's height.
    std::set<uint32_t> colours;
    std::set<uint32_t> rowColours[3];
    // Every fourth pixel both ways is enough: 320 by 180 samples of a 1280 by 720 picture.
    for (int y = 0; y < h; y += 4) {
        for (int x = 0; x < w; x += 4) {
            const unsigned char* p = pixels + 3 * (size_t(y) * size_t(w) + size_t(x));
            const uint32_t rgb = (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
            colours.insert(rgb);
            // Sorts the row into the top, middle or bottom third. At a height of 720, row 236
            // gives 0, row 240 gives 1 and the last sampled row, 716, gives 2; y stays below h, so
            // the index never reaches 3.
            rowColours[3 * y / h].insert(rgb);
        }
    }
    stbi_image_free(pixels);
    EXPECT_GT(colours.size(), 200u);
    for (const auto& band : rowColours) EXPECT_GT(band.size(), 10u) << "each third of the picture has detail";
}

} // namespace
} // namespace content_test
