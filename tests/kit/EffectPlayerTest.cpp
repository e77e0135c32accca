/*
 * Plays a detached template object at an anchor and checks where the copy appears and when it
 * goes. The fixture sets a 1 s lifetime, and the tests step the engine in 0.1 s frames while
 * watching the copy through a Ref, which turns false once the object is gone. Stopping the time
 * scale separates lifetimes counted in game time from those counted in unscaled time.
 */
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/EffectPlayer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 0.1f; // seconds

class EffectPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Time::setTimeScale(1);
        Time::setFixedDeltaTime(1000.0f);
        // The fixture owns the template through a unique_ptr; it is declared after host, so it is
        // destroyed first.
        badge = GameObject::createDetached("FlipBadge");
        hud = GameObject::create("HUD");
        anchor = GameObject::create("Anchor", &hud->transform());
        anchor->transform().setLocalPosition(Vector3(1.0f, 2.0f, 0.0f));
        player = GameObject::create("Effects")->addComponent<EffectPlayer>();
        player->setLifetime(1.0f);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.tick(kFrame);
    }
    EngineHost host;
    Engine& engine = host.engine();
    std::unique_ptr<GameObject> badge;
    GameObject* hud = nullptr;
    GameObject* anchor = nullptr;
    EffectPlayer* player = nullptr;
};

TEST_F(EffectPlayerTest, ShowsAtTheAnchorAndRemovesAfterTheDelay) {
    Ref<GameObject> shown = player->play(*badge, anchor->transform());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->name(), "FlipBadge(Clone)");
    EXPECT_EQ(shown->transform().parent(), &hud->transform()) << "it joins the anchor's parent";
    EXPECT_EQ(shown->transform().position(), anchor->transform().position());
    EXPECT_NE(shown->getComponent<ClipPlayer>(), nullptr) << "a bare template gets the badge animation";
    frames(9);
    EXPECT_TRUE(shown) << "still there at 0.9 s";
    // Eleven frames make 1.1 s. Checking at 0.9 s and 1.1 s keeps float rounding at exactly 1 s
    // from deciding the result.
    frames(2);
    EXPECT_FALSE(shown) << "gone after 1 s";
    EXPECT_EQ(player->liveCount(), 0u);
}

TEST_F(EffectPlayerTest, UnscaledEffectsExpireWhilePaused) {
    player->setUnscaledTime(true);
    Ref<GameObject> shown = player->play(*badge, anchor->transform());
    Time::setTimeScale(0);
    frames(12);
    EXPECT_FALSE(shown);
    Time::setTimeScale(1);
}

TEST_F(EffectPlayerTest, ScaledEffectsWaitWhilePaused) {
    Ref<GameObject> shown = player->play(*badge, anchor->transform());
    Time::setTimeScale(0);
    frames(20);
    EXPECT_TRUE(shown);
    Time::setTimeScale(1);
    // The 2 s spent paused must not count, so the full lifetime still has to run: 11 frames are
    // 1.1 s.
    frames(11);
    EXPECT_FALSE(shown);
}

TEST_F(EffectPlayerTest, PlayWithoutTemplateSaysSo) {
    Log::clear();
    // SetUp sets no template on the player, so a call without arguments has nothing to show.
    EXPECT_EQ(player->play(), nullptr);
    EXPECT_TRUE(Log::contains("EffectPlayer on 'Effects': no effect template"));
}

} // namespace
