// The gameplay scene in a real window under Xvfb: level 1's HUD and the pause
// panel, screenshot and read back. The pixels say the ride buttons, the timer
// and the panel are drawn where the layout puts them, over the 3D view.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace content_test {
namespace {

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    // Counts the pixels of a box (x, y from the top-left) that `test` accepts.
    template <class Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels.get() + 3 * (size_t(y) * size_t(width) + size_t(x));
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return n;
    }
};

Picture load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

bool white(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }
bool dark(int r, int g, int b) { return r + g + b < 150; }
bool accent(int r, int g, int b) { return r > 200 && g > 110 && g < 200 && b < 110; }

TEST(GameplayScreenshotTest, HudOfLevelOneAndThePausePanel) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path dir = fs::temp_directory_path() / ("flipline-gameplay-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path script = dir / "shots.txt";
    std::ofstream(script) << "frames 30\nkey down Space\nwait 2\nscreenshot " << (dir / "hud.png").string()
                          << "\nkey up Space\ntap Canvas/HUDPanel/Pause\nframes 20\nscreenshot " << (dir / "pause.png").string()
                          << "\n";
    const auto run = test_support::runGame("--data-dir " + (dir / "data").string() + " --scene 2 --level 1 --script " +
                                           script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("on x11"), std::string::npos) << "no X11 window:\n" << run.output;

    const Picture hud = load(dir / "hud.png");
    ASSERT_TRUE(hud.pixels) << stbi_failure_reason();
    ASSERT_EQ(hud.width, 1280);
    ASSERT_EQ(hud.height, 720);
    // The throttle button, bottom right (24 px in, 170 px square): a dark face with its white label.
    const int tx0 = 1280 - 24 - 170, ty0 = 720 - 24 - 170;
    EXPECT_GT(hud.count(tx0 + 10, ty0 + 10, tx0 + 160, ty0 + 160, dark), 150 * 150 / 2) << "throttle face";
    EXPECT_GT(hud.count(tx0, ty0 + 60, tx0 + 170, ty0 + 110, white), 80) << "the word on the throttle";
    // The timer, top centre: white digits, and not a white block.
    const int timerWhite = hud.count(500, 14, 780, 78, white);
    EXPECT_GT(timerWhite, 300) << "timer digits";
    EXPECT_LT(timerWhite, 280 * 64 / 2);
    // The sky above the track: blue, lighter than the buttons.
    EXPECT_GT(hud.count(600, 160, 680, 200, [](int r, int, int b) { return b > r + 30 && b > 150; }), 80 * 40 * 9 / 10);

    const Picture pause = load(dir / "pause.png");
    ASSERT_TRUE(pause.pixels) << stbi_failure_reason();
    // The panel's box (900 x 470, centred): dark, with the accent title and white button words.
    const int bx0 = (1280 - 900) / 2, by0 = (720 - 470) / 2;
    EXPECT_GT(pause.count(bx0 + 20, by0 + 100, bx0 + 880, by0 + 450, dark), 860 * 350 * 2 / 3) << "panel face";
    EXPECT_GT(pause.count(540, by0 + 24, 740, by0 + 88, accent), 200) << "\"Paused\"";
    EXPECT_GT(pause.count(bx0 + 40, by0 + 130, bx0 + 380, by0 + 202, white), 150) << "\"Resume\"";
    // The ride behind is dimmed: the sky's corner is far darker than in the HUD picture.
    EXPECT_EQ(pause.count(20, 160, 120, 200, [](int, int, int b) { return b > 150; }), 0) << "dimmed";
    fs::remove_all(dir);
}

} // namespace
} // namespace content_test
