// The end of a ride in a real window under Xvfb: the result panel once its
// count has ended, and the revive offer after a crash past the checkpoint,
// screenshot and read back. The pixels say the stars, the total, the buttons
// with the focus ring, and the countdown ring are drawn where the layout
// puts them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "tests/ending/EndingScripts.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ending_test {
namespace {

// The runs draw in a 640 x 360 window: a quarter of the pixels of 1280 x 720 for llvmpipe, so a
// loaded machine keeps up with a window that draws every frame. The layout scales with the window;
// boxes below are given in 1280 x 720 units and read at the picture's own size.
constexpr int kWindowWidth = 640, kWindowHeight = 360;
constexpr int kLayoutWidth = 1280;

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    /// Picture pixels per layout unit.
    double scale() const { return double(width) / kLayoutWidth; }
    // Counts the pixels of a box (x, y from the top-left, 1280 x 720 units) that `test` accepts, in
    // 1280 x 720 pixels: each picture pixel stands for 1 / scale^2 of them.
    template <class Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        const double k = scale();
        const int px0 = int(x0 * k), py0 = int(y0 * k), px1 = int(x1 * k), py1 = int(y1 * k);
        int n = 0;
        for (int y = py0; y < py1; ++y) {
            for (int x = px0; x < px1; ++x) {
                const unsigned char* p = pixels.get() + 3 * (size_t(y) * size_t(width) + size_t(x));
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return int(n / (k * k));
    }
};

Picture load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

// Words: white, read with their anti-aliased edges at the window's size.
bool white(int r, int g, int b) { return r > 170 && g > 170 && b > 170; }
bool dark(int r, int g, int b) { return r + g + b < 150; }
bool gold(int r, int g, int b) { return r > 200 && g > 150 && b < 110; }     // stars, focus ring
bool orange(int r, int g, int b) { return r > 200 && g > 110 && g < 200 && b < 110; } // accent: coins, the ring

class EndingScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("flipline-ending-shots-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // Runs level 1 in a window with the script; false (and a failure) when the run did not work.
    bool shoot(const std::string& steps, const std::string& dataDir) {
        const fs::path script = dir / "shots.txt";
        std::ofstream(script) << steps;
        fs::create_directories(dataDir);
        std::ofstream(fs::path(dataDir) / "window.json")
            << R"({"version": 1, "width": )" << kWindowWidth << R"(, "height": )" << kWindowHeight
            << R"(, "fullscreen": false})";
        const auto run = test_support::runGame("--data-dir " + dataDir + " --scene 2 --level 1 --seed 7"
                                               " --now 2027-01-05T10:00:00 --script " + script.string());
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("on x11"), std::string::npos) << "no X11 window:\n" << run.output;
        return run.exitCode == 0;
    }
    fs::path dir;
};

// Each screen is a run of its own, so each has the test's five minutes.
TEST_F(EndingScreenshotTest, TheResultAfterItsCount) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path result = dir / "result.png";
    ASSERT_TRUE(shoot(scripts::finishLevelOne() + "screenshot " + result.string() + "\n", (dir / "a").string()));

    const Picture r = load(result);
    ASSERT_TRUE(r.pixels) << stbi_failure_reason();
    ASSERT_EQ(r.width, kWindowWidth);
    ASSERT_EQ(r.height, kWindowHeight);
    // The box (720 x 680, centred): a dark face.
    const int bx0 = (1280 - 720) / 2, by0 = (720 - 680) / 2;
    EXPECT_GT(r.count(bx0 + 20, by0 + 100, bx0 + 700, by0 + 660, dark), 680 * 560 / 2) << "panel face";
    // The stars' row, under the title: gold stars (at least the first one revealed).
    EXPECT_GT(r.count(640 - 150, by0 + 96, 640 + 150, by0 + 196, gold), 1500) << "revealed stars";
    // The total: orange digits right of centre.
    EXPECT_GT(r.count(640, by0 + 370, bx0 + 660, by0 + 430, orange), 150) << "the total";
    // The buttons: white words on Next, Retry and Home, and the focus ring in gold around Next.
    EXPECT_GT(r.count(bx0 + 40, by0 + 590, bx0 + 680, by0 + 660, white), 300) << "Next, Retry, Home";
    const int nextX0 = 640 - 220 - 100, nextY0 = by0 + 680 - 20 - 72;
    EXPECT_GT(r.count(nextX0 - 12, nextY0 - 12, nextX0 + 212, nextY0 - 4, gold), 200) << "focus ring over Next";
}

TEST_F(EndingScreenshotTest, TheReviveOfferAfterACrashPastTheCheckpoint) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path offer = dir / "offer.png";
    ASSERT_TRUE(shoot(scripts::crashAfterTheCheckpoint() + "wait 5\nscreenshot " + offer.string() + "\n",
                      (dir / "b").string()));

    const Picture o = load(offer);
    ASSERT_TRUE(o.pixels) << stbi_failure_reason();
    // The offer's box (680 x 490, centred) and its countdown ring (120 across, 136 below its top).
    const int ox0 = (1280 - 680) / 2, oy0 = (720 - 490) / 2;
    EXPECT_GT(o.count(ox0 + 20, oy0 + 100, ox0 + 660, oy0 + 470, dark), 640 * 370 / 3) << "offer face";
    const int ring = o.count(640 - 60, oy0 + 136, 640 + 60, oy0 + 256, orange);
    EXPECT_GT(ring, 400) << "the ring";
    EXPECT_LT(ring, 120 * 120 / 2) << "a ring, not a disc";
    EXPECT_GT(o.count(ox0 + 40, oy0 + 276, ox0 + 640, oy0 + 376, white), 300) << "Revive and Watch video";
}

} // namespace
} // namespace ending_test
