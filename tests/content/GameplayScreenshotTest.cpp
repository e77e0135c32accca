// The gameplay scene in a real window under Xvfb: level 1's HUD and the pause
// panel, screenshot and read back. The pixels say the ride buttons, the timer
// and the panel are drawn where the layout puts them, over the 3D view.
#include "tests/support/Picture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowShots.h"

#include <gtest/gtest.h>

#include <string>

namespace content_test {
namespace {

using test_support::accent;
using test_support::dark;
using test_support::Picture;
using test_support::white;

TEST(GameplayScreenshotTest, HudOfLevelOneAndThePausePanel) {
    test_support::ScratchFolder dir("gameplay-shots");
    test_support::WindowShots shots(dir.path());
    if (!shots.running()) GTEST_SKIP() << shots.skipReason();
    const auto script = shots.script("frames 30\nkey down Space\nwait 2\nscreenshot " + (dir / "hud.png").string() +
                                     "\nkey up Space\ntap Canvas/HUDPanel/Pause\nframes 20\nscreenshot " +
                                     (dir / "pause.png").string() + "\n");
    ASSERT_TRUE(shots.run(shots.dataFolder("data"), script, "--scene 2 --level 1"));

    const Picture hud = Picture::load(dir / "hud.png");
    ASSERT_TRUE(hud.pixels) << hud.error;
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

    const Picture pause = Picture::load(dir / "pause.png");
    ASSERT_TRUE(pause.pixels) << pause.error;
    // The panel's box (900 x 470, centred): dark, with the accent title and white button words.
    const int bx0 = (1280 - 900) / 2, by0 = (720 - 470) / 2;
    EXPECT_GT(pause.count(bx0 + 20, by0 + 100, bx0 + 880, by0 + 450, dark), 860 * 350 * 2 / 3) << "panel face";
    EXPECT_GT(pause.count(540, by0 + 24, 740, by0 + 88, accent), 200) << "\"Paused\"";
    EXPECT_GT(pause.count(bx0 + 40, by0 + 130, bx0 + 380, by0 + 202, white), 150) << "\"Resume\"";
    // The ride behind is dimmed: the sky's corner is far darker than in the HUD picture.
    EXPECT_EQ(pause.count(20, 160, 120, 200, [](int, int, int b) { return b > 150; }), 0) << "dimmed";
}

} // namespace
} // namespace content_test
