// The ad stand-in on screen: the overlay and its close button, pressed through
// the same pointer path as a finger, and the banner strip.
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/input/Input.h"
#include "platform/sdk/AdOverlayView.h"
#include "platform/sdk/AdSdk.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Drives the ad overlay through a real engine without sound or rendering, and looks for its
// objects by path in the scene. A test calls AdSdk, then frames() ticks the engine and advances
// the SDK by the same step, and the view shows or removes its objects to match. AdSdk's state is
// static and shared by the tests, so the fixture resets it before and after each one.
constexpr float kFrame = 1.0f / 60.0f;

class AdOverlayViewTest : public ::testing::Test {
protected:
    AdOverlayViewTest() {
        Log::setEcho(false);
        AdSdk::reset();
        AdSettings& s = AdSdk::settings();
        s.loadDelaySeconds = 0;
        s.rewardedSeconds = 3;
        s.autoCloseSeconds = -1;
        GameObject::create("Ads")->addComponent<AdOverlayView>();
        AdSdk::events().rewardedRewarded.add([this](std::optional<std::string>) { rewarded = true; });
        AdSdk::events().rewardedClosed.add([this] { closed = true; });
        AdSdk::init("key");
    }
    ~AdOverlayViewTest() override {
        AdSdk::reset();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            // The tick comes before the SDK update, so a change made inside update() is seen by
            // the components in the next frame. Tests that wait for such a change need a frame
            // more.
            engine.tick(kFrame);
            AdSdk::update(kFrame); // the stand-in's per-frame driver (Sdk::system() in the game)
        }
    }
    static bool shown(const char* path) { return GameObject::find(path) != nullptr; }

    // Must stay above `engine`, which is bound to the host's engine: members are built in the
    // order they are declared. Both exist before the constructor's body creates the Ads object.
    EngineHost host{{.audio = false, .render = false}};
    Engine& engine = host.engine();
    bool rewarded = false;
    bool closed = false;
};

TEST_F(AdOverlayViewTest, RewardedOverlayCountsDownAndItsCloseButtonEndsTheVideoEarly) {
    AdSdk::loadRewardedVideo("0");
    frames(1);
    AdSdk::showRewardedVideo();
    frames(2);
    ASSERT_TRUE(shown("Ads/AdCanvas/AdOverlay"));
    auto* countdown = GameObject::find("Ads/AdCanvas/AdOverlay/Countdown")->getComponent<Text>();
    // rfind from position 0 tests how the text begins, so more may follow. At most two frames,
    // about 0.03 s of the 3 s, have passed, so the count must still read 3.
    EXPECT_EQ(countdown->text().rfind("Reward in 3 s", 0), 0u) << countdown->text();

    std::string error;
    ASSERT_TRUE(Ui::tap("Ads/AdCanvas/AdOverlay/Close", error)) << error;
    frames(3);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(rewarded) << "closing before the countdown ends gives no reward";
    EXPECT_FALSE(shown("Ads/AdCanvas/AdOverlay"));
}

TEST_F(AdOverlayViewTest, BannerStripFollowsShowAndHide) {
    AdSdk::loadBanner();
    frames(1);
    EXPECT_FALSE(shown("Ads/AdCanvas/AdBanner")) << "loaded but not shown";
    AdSdk::displayBanner();
    frames(1);
    EXPECT_TRUE(shown("Ads/AdCanvas/AdBanner"));
    AdSdk::hideBanner();
    frames(1);
    EXPECT_FALSE(shown("Ads/AdCanvas/AdBanner"));
}

} // namespace
