// The end of a ride in a real window under Xvfb: the result panel once its
// count has ended, and the revive offer after a crash past the checkpoint,
// screenshot and read back. The pixels say the stars, the total, the buttons
// with the focus ring, and the countdown ring are drawn where the layout
// puts them.
#include "tests/ending/EndingScripts.h"
#include "tests/support/Picture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowShots.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace ending_test {
namespace {

// The runs draw in a 640 x 360 window: a quarter of the pixels of 1280 x 720 for llvmpipe, so a
// loaded machine keeps up with a window that draws every frame. The layout scales with the window;
// boxes below are given in 1280 x 720 units and read at the picture's own size.
constexpr int kWindowWidth = 640, kWindowHeight = 360;

using test_support::accent; // coins, the ring
using test_support::dark;
using test_support::Picture;

// Words: white, read with their anti-aliased edges at the window's size.
bool white(int r, int g, int b) { return r > 170 && g > 170 && b > 170; }
bool gold(int r, int g, int b) { return r > 200 && g > 150 && b < 110; } // stars, focus ring

class EndingScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots.running()) GTEST_SKIP() << shots.skipReason();
    }
    // Runs level 1 in a window with the script on a data folder of its own.
    ::testing::AssertionResult shoot(const std::string& steps, const std::string& data) {
        return shots.run(shots.dataFolder(data, kWindowWidth, kWindowHeight), shots.script(steps),
                         "--scene 2 --level 1 --seed 7 --now 2027-01-05T10:00:00");
    }
    test_support::ScratchFolder dir{"ending-shots"};
    test_support::WindowShots shots{dir.path()};
};

// Each screen is a run of its own, so each has the test's five minutes.
TEST_F(EndingScreenshotTest, TheResultAfterItsCount) {
    const fs::path result = dir / "result.png";
    ASSERT_TRUE(shoot(scripts::finishLevelOne() + "screenshot " + result.string() + "\n", "a"));

    const Picture r = Picture::load(result);
    ASSERT_TRUE(r.pixels) << r.error;
    ASSERT_EQ(r.width, kWindowWidth);
    ASSERT_EQ(r.height, kWindowHeight);
    // The box (720 x 680, centred): a dark face.
    const int bx0 = (1280 - 720) / 2, by0 = (720 - 680) / 2;
    EXPECT_GT(r.count(bx0 + 20, by0 + 100, bx0 + 700, by0 + 660, dark), 680 * 560 / 2) << "panel face";
    // The stars' row, under the title: gold stars (at least the first one revealed).
    EXPECT_GT(r.count(640 - 150, by0 + 96, 640 + 150, by0 + 196, gold), 1500) << "revealed stars";
    // The total: orange digits right of centre.
    EXPECT_GT(r.count(640, by0 + 370, bx0 + 660, by0 + 430, accent), 150) << "the total";
    // The buttons: white words on Next, Retry and Home, and the focus ring in gold around Next.
    EXPECT_GT(r.count(bx0 + 40, by0 + 590, bx0 + 680, by0 + 660, white), 300) << "Next, Retry, Home";
    const int nextX0 = 640 - 220 - 100, nextY0 = by0 + 680 - 20 - 72;
    EXPECT_GT(r.count(nextX0 - 12, nextY0 - 12, nextX0 + 212, nextY0 - 4, gold), 200) << "focus ring over Next";
}

TEST_F(EndingScreenshotTest, TheReviveOfferAfterACrashPastTheCheckpoint) {
    const fs::path offer = dir / "offer.png";
    ASSERT_TRUE(shoot(scripts::crashAfterTheCheckpoint() + "wait 5\nscreenshot " + offer.string() + "\n", "b"));

    const Picture o = Picture::load(offer);
    ASSERT_TRUE(o.pixels) << o.error;
    // The offer's box (680 x 490, centred) and its countdown ring (120 across, 136 below its top).
    const int ox0 = (1280 - 680) / 2, oy0 = (720 - 490) / 2;
    EXPECT_GT(o.count(ox0 + 20, oy0 + 100, ox0 + 660, oy0 + 470, dark), 640 * 370 / 3) << "offer face";
    const int ring = o.count(640 - 60, oy0 + 136, 640 + 60, oy0 + 256, accent);
    EXPECT_GT(ring, 400) << "the ring";
    EXPECT_LT(ring, 120 * 120 / 2) << "a ring, not a disc";
    EXPECT_GT(o.count(ox0 + 40, oy0 + 276, ox0 + 640, oy0 + 376, white), 300) << "Revive and Watch video";
}

} // namespace
} // namespace ending_test
