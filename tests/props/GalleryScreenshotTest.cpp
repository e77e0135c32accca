// The prop gallery drawn in a real window under Xvfb: each placed prop, framed
// from the riding side, changes the picture when it is there against when it
// is switched off, so every kind is drawn where the level places it.
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "content/scenes/SceneList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "tests/render/XvfbSession.h"
#include "tools/props/PropShots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace props_test {
namespace {

constexpr int kWidth = 320, kHeight = 192; // pixels
constexpr int kChannelStep = 24;           // of 255: a pixel counts as changed past this on a channel
constexpr double kDrawnShare = 0.004;      // of the picture a prop must change at the least

int changedPixels(const engine::Image& a, const engine::Image& b) {
    int changed = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const engine::Rgba8 p = a.pixel(x, y), q = b.pixel(x, y);
            const int most = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            changed += most > kChannelStep ? 1 : 0;
        }
    }
    return changed;
}

TEST(GalleryScreenshotTest, EachPropOfTheGalleryIsDrawn) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    engine::Log::setEcho(false);
    const content::LevelReadResult read =
        content::LevelFile::readFile(content::LevelLibrary::galleryFile(content::LevelLibrary::shippedFolder()));
    ASSERT_TRUE(read.level);
    engine::EngineHostOptions options;
    options.window = {"gallery", kWidth, kHeight, false, false, false, true};
    options.audioDevice = false;
    options.input = false;
    options.ui = false;
    std::string error;
    auto host = engine::EngineHost::windowed(options, error);
    ASSERT_TRUE(host) << error;
    content::configureLayers();
    {
        content::PropShots shots(*host, *read.level);
        ASSERT_EQ(shots.props().size(), read.level->props.size());
        for (size_t i = 0; i < shots.props().size(); ++i) {
            engine::GameObject* prop = shots.props()[i];
            const std::string what = shots.kindOf(i) + " (props/" + std::to_string(i) + ")";
            shots.frame(*prop);
            engine::Image with, without;
            ASSERT_TRUE(shots.shoot(with, error)) << what << ": " << error;
            ASSERT_EQ(with.width(), kWidth) << what;
            prop->setActive(false);
            ASSERT_TRUE(shots.shoot(without, error)) << what << ": " << error;
            prop->setActive(true);
            EXPECT_GT(changedPixels(with, without), kDrawnShare * kWidth * kHeight) << what << " is not drawn";
        }
    }
    engine::Layers::reset();
}

} // namespace
} // namespace props_test
