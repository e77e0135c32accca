/*
 * Poses objects from animation clips and checks the transforms, active flags, colours, events and
 * log lines that result. Most tests attach a clip with playerOn() and call sampleAt() with chosen
 * times, so the result does not depend on a running clock. The tests for missing targets and for
 * events let the player run through engine.tick() instead, and one test only offers bad data to a
 * clip. The fixture is built anew for each test, with its own host and an emptied log.
 */
#include "AnimTestSupport.h"
#include "../core/RecordingComponent.h"

#include "platform/anim/ClipLibrary.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/math/Mathf.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;
using anim_test::FakeWidget;

namespace {

class AnimationClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Some tests count the log's messages exactly, so lines left by an earlier test would
        // break them.
        Log::clear();
    }
    // Adds a player that the test drives by hand: play on enable is switched off, and the pose
    // comes from sampleAt(). Tests that need real playback add the ClipPlayer themselves.
    ClipPlayer* playerOn(GameObject* o, ClipPtr clip, bool loop = false) {
        auto* p = o->addComponent<ClipPlayer>(std::move(clip), loop);
        p->setPlayOnEnable(false);
        return p;
    }
    // Declared before the host and therefore destroyed after it: recording components are given
    // this journal's address and must not outlive it.
    testing_support::Journal journal;
    EngineHost host;
    Engine& engine = host.engine();
};

// Samples one clip on two objects, one player holding its end and one looping, so both rules are
// checked against the same keys.
TEST_F(AnimationClipTest, SamplesAtKeysAndBetweenThem) {
    auto clip = std::make_shared<AnimationClip>("path");
    clip->addLinear("", "localPosition.x", {{0.0f, 0.0f}, {1.0f, 10.0f}, {2.0f, 4.0f}});
    clip->addLinear("", "localEulerAngles.z", {{0.0f, 0.0f}, {2.0f, 90.0f}});
    GameObject* held = GameObject::create("Held");
    GameObject* looped = GameObject::create("Looped");
    ClipPlayer* once = playerOn(held, clip);
    ClipPlayer* loop = playerOn(looped, clip, true);
    struct Case {
        float time;
        float heldX;
        float loopedX;
        float heldZ;
    };
    // Between keys the value is linear: at 1.5 x is halfway from 10 to 4, so 7, and z is 90 * 1.5
    // / 2 = 67.5. Past the end the looped player wraps by the length of 2: 3.25 becomes 1.25,
    // giving 10 - 6 * 0.25 = 8.5, while the held one stays at 4. At exactly 2.0 the loop is
    // already back at its first key, 0.
    const std::vector<Case> cases = {
        {0.0f, 0.0f, 0.0f, 0.0f},    {0.5f, 5.0f, 5.0f, 22.5f},  {1.0f, 10.0f, 10.0f, 45.0f},
        {1.5f, 7.0f, 7.0f, 67.5f},   {2.0f, 4.0f, 0.0f, 90.0f},  {2.5f, 4.0f, 5.0f, 90.0f},
        {3.25f, 4.0f, 8.5f, 90.0f},
    };
    for (const Case& c : cases) {
        once->sampleAt(c.time);
        loop->sampleAt(c.time);
        EXPECT_NEAR(held->transform().localPosition().x, c.heldX, 1e-4f) << "held at " << c.time;
        EXPECT_NEAR(looped->transform().localPosition().x, c.loopedX, 1e-4f) << "looped at " << c.time;
        EXPECT_NEAR(held->transform().localEulerAngles().z, c.heldZ, 1e-3f) << "angle at " << c.time;
    }
    // No length was set, so it comes from the latest key.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
}

TEST_F(AnimationClipTest, ActiveFlagSwitchesExactlyAtItsKeys) {
    auto clip = std::make_shared<AnimationClip>("blink");
    clip->addActiveSteps("Badge", {{0.0f, false}, {0.5f, true}, {1.0f, false}});
    GameObject* root = GameObject::create("Root");
    GameObject* badge = GameObject::create("Badge", &root->transform());
    ClipPlayer* player = playerOn(root, clip);
    // A flag takes its new value at the key's own time, not after it. The last entry steps back
    // from 1.0 to 0.7, so the flag must follow the time asked for and not the order of the calls.
    const std::vector<std::pair<float, bool>> cases = {
        {0.0f, false}, {0.49f, false}, {0.5f, true}, {0.99f, true}, {1.0f, false}, {0.7f, true}};
    for (const auto& [time, active] : cases) {
        player->sampleAt(time);
        EXPECT_EQ(badge->activeSelf(), active) << "at " << time;
    }
}

TEST_F(AnimationClipTest, AlphaGoesThroughThePropertyInterface) {
    GameObject* panel = GameObject::create("Panel");
    auto* widget = panel->addComponent<FakeWidget>();
    widget->color = Color(0.2f, 0.4f, 0.6f, 1.0f);
    ClipPlayer* player = playerOn(panel, ClipLibrary::fadeIn(0.4f));
    // A fade over 0.4 s has reached 0.1 / 0.4 = 0.25 at 0.1 s, and at 9 s, far past the end, it
    // stays at 1.
    for (const auto& [time, alpha] : std::vector<std::pair<float, float>>{{0, 0}, {0.1f, 0.25f}, {0.4f, 1}, {9, 1}}) {
        player->sampleAt(time);
        EXPECT_NEAR(widget->color.a, alpha, 1e-5f) << "at " << time;
    }
    EXPECT_FLOAT_EQ(widget->color.r, 0.2f) << "only the animated channel changes";
}

// Both curves lack a target, for different reasons: the first names a child that does not exist,
// the second a property that no component on the panel offers.
TEST_F(AnimationClipTest, MissingTargetsAreNamedOnceAndHarmless) {
    auto clip = std::make_shared<AnimationClip>("PopIn");
    clip->addLinear("Nowhere", "localScale.x", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    clip->addLinear("", "color.a", {{0.0f, 0.0f}, {1.0f, 1.0f}});
    GameObject* panel = GameObject::create("Panel");
    panel->addComponent<ClipPlayer>(clip);
    for (int i = 0; i < 5; ++i) engine.tick(0.1f);
    EXPECT_TRUE(Log::contains("clip 'PopIn' on 'Panel': no object at 'Nowhere'"));
    EXPECT_TRUE(Log::contains("nothing on 'Panel' exposes 'color.a'"));
    // One message for each curve over five ticks; logging on every tick would give ten.
    EXPECT_EQ(Log::recent().size(), 2u);
}

// Each refused call returns false and must leave the clip as it was, which the two empty() checks
// at the end confirm. The refusals cover an unknown property, a key that is not a number, a
// negative event time and an empty method name.
TEST_F(AnimationClipTest, BadCurvesAndEventsAreRefused) {
    AnimationClip clip("Broken");
    EXPECT_FALSE(clip.addLinear("", "localPosition.w", {{0.0f, 1.0f}}));
    EXPECT_TRUE(Log::contains("clip 'Broken': unknown property 'localPosition.w'"));
    EXPECT_FALSE(clip.addCurve("Arm", "localScale.x", AnimationCurve{{0.0f, std::nanf("")}}));
    EXPECT_TRUE(Log::contains("bad key"));
    EXPECT_FALSE(clip.addEvent(-1.0f, "ping"));
    EXPECT_FALSE(clip.addEvent(0.5f, ""));
    EXPECT_TRUE(clip.curves().empty());
    EXPECT_TRUE(clip.events().empty());
}

TEST_F(AnimationClipTest, EventsFireOncePerPassAndFinishCallsBackOnce) {
    auto clip = std::make_shared<AnimationClip>("tick");
    clip->addEvent(0.0f, "ping");
    clip->addEvent(0.55f, "ping");
    // The clip has no curves and its last event is at 0.55, so the length is set by hand to make
    // one pass last a full second.
    clip->setLength(1.0f);
    GameObject* looped = GameObject::create("Looped");
    looped->addComponent<testing_support::RecordingComponent>(&journal, "loop");
    looped->addComponent<ClipPlayer>(clip, true);
    GameObject* once = GameObject::create("Once");
    once->addComponent<testing_support::RecordingComponent>(&journal, "once");
    int finished = 0;
    once->addComponent<ClipPlayer>(clip)->setFinishedListener([&](ClipPlayer&) { ++finished; });
    // Drops what was recorded during set-up. The ping at time 0 is part of the expected counts, so
    // it has to come from the ticks.
    journal.clear();
    for (int i = 0; i < 25; ++i) engine.tick(0.1f); // 2.5 s
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "loop.ping"), 5) << "0, 0.55, 1, 1.55, 2";
    // The pings at 0 and 0.55. The other 1.5 s of ticks must add neither a ping nor a second
    // finish call.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "once.ping"), 2);
    EXPECT_EQ(finished, 1);
}

TEST_F(AnimationClipTest, OneAnimatedAngleKeepsTheOthersTheGameSets) {
    auto clip = std::make_shared<AnimationClip>("spin");
    clip->addLinear("", "localEulerAngles.z", {{0.0f, 0.0f}, {1.0f, 90.0f}});
    GameObject* wheel = GameObject::create("Wheel");
    ClipPlayer* player = playerOn(wheel, clip);
    player->sampleAt(0.5f);
    // z is set to the 45 that the pose at 0.5 already gave, so the tilt about x is the only
    // change. The next sample has to combine its z with the x of this moment, not with one
    // remembered from the first sample.
    wheel->transform().setLocalEulerAngles(Vector3(30.0f, 0.0f, 45.0f)); // the game tilts it between frames
    player->sampleAt(1.0f);
    const Vector3 e = wheel->transform().localEulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3f) << "the tilt survives the next pose";
    EXPECT_NEAR(e.z, 90.0f, 1e-3f);
}

// A pose held still is not written again; one the game has moved in between must be, angle,
// place and size alike, and what hangs under the object follows it.
TEST_F(AnimationClipTest, AHeldPoseReturnsAfterTheGameMovesTheObject) {
    auto clip = std::make_shared<AnimationClip>("hold");
    clip->addLinear("", "localEulerAngles.z", {{0.0f, 20.0f}, {1.0f, 20.0f}});
    clip->addLinear("", "localPosition.x", {{0.0f, 2.0f}, {1.0f, 2.0f}});
    clip->addLinear("", "localScale.y", {{0.0f, 3.0f}, {1.0f, 3.0f}});
    GameObject* arm = GameObject::create("Arm");
    GameObject* hand = GameObject::create("Hand", &arm->transform());
    // With the arm's y scale at 3, this puts the hand 3 units from the arm's origin, so the hand's
    // world position depends on all three animated values.
    hand->transform().setLocalPosition({0, 1, 0});
    ClipPlayer* player = playerOn(arm, clip);
    player->sampleAt(0.2f);
    const Vector3 heldHand = hand->transform().position();
    player->sampleAt(0.4f);
    EXPECT_EQ(hand->transform().position(), heldHand);

    arm->transform().setLocalEulerAngles({0, 0, 70});
    arm->transform().setLocalPosition({-1, 0, 0});
    arm->transform().setLocalScale({1, 1, 1});
    // Shows that the move reached the child; otherwise the last check could pass without anything
    // having been restored.
    EXPECT_NE(hand->transform().position(), heldHand);
    player->sampleAt(0.6f);
    EXPECT_NEAR(arm->transform().localEulerAngles().z, 20.0f, 1e-3f);
    EXPECT_EQ(arm->transform().localPosition().x, 2.0f);
    EXPECT_EQ(arm->transform().localScale().y, 3.0f);
    EXPECT_EQ(hand->transform().position(), heldHand) << "the hand should be back where the held pose put it";
}

TEST_F(AnimationClipTest, ReadyMadeClipsPassTheirKeysAndEndAtRest) {
    struct Case {
        const char* name;
        ClipPtr clip;
        float time;
        float scaleY;
        float positionY;
    };
    // Times are picked at keys and past the end. The gift box goes from 3 to 0 by 0.55 and must
    // still be at 0 at 5.0, and the badge is back at full size at 0.3 but scaled to 0 at 1.0.
    const std::vector<Case> cases = {
        {"pop-in starts from nothing", ClipLibrary::panelPopIn(), 0.0f, 0.0f, 0.0f},
        {"pop-in overshoots", ClipLibrary::panelPopIn(), 0.2f, 1.1f, 0.0f},
        {"pop-in settles", ClipLibrary::panelPopIn(), 0.3f, 1.0f, 0.0f},
        {"star settles", ClipLibrary::starReveal(), 0.35f, 1.0f, 0.0f},
        {"gift box starts 3 m up", ClipLibrary::giftBoxDrop(), 0.0f, 1.0f, 3.0f},
        {"gift box lands", ClipLibrary::giftBoxDrop(), 0.55f, 1.0f, 0.0f},
        {"gift box rests in its place", ClipLibrary::giftBoxDrop(), 5.0f, 1.0f, 0.0f},
        {"badge pops", ClipLibrary::badgePop(), 0.3f, 1.0f, 0.0f},
        {"badge is gone at its end", ClipLibrary::badgePop(), 1.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A new object for each case, so no pose carries over from the clip before.
        GameObject* o = GameObject::create(c.name);
        playerOn(o, c.clip)->sampleAt(c.time);
        EXPECT_NEAR(o->transform().localScale().y, c.scaleY, 1e-4f) << c.name;
        EXPECT_NEAR(o->transform().localPosition().y, c.positionY, 1e-4f) << c.name;
        // Measured as the shortest turn from 0, so an angle read back as nearly 360 also counts as
        // no twist. It applies to every row, so a new row needs a time at which its clip is
        // upright.
        EXPECT_NEAR(Mathf::deltaAngle(0.0f, o->transform().localEulerAngles().z), 0.0f, 1e-3f) << c.name << ": no twist left";
    }
}

} // namespace
