/*
 * Drives a StarReveal through simulated frames and checks when each star child becomes active,
 * when the done listener fires and how an excessive count is handled. The fixture builds one
 * object with three children, whose order is the order of the reveal. Time moves only through the
 * engine's tick, one fixed frame at a time. Enabling the component starts a run, so each case
 * disables it, sets the count and then enables it.
 */
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/host/EngineHost.h"
#include "platform/kit/StarReveal.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr float kFrame = 0.05f; // seconds

class StarRevealTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Time::setFixedDeltaTime(1000.0f);
        display = GameObject::create("Stars");
        for (const char* name : {"Star1", "Star2", "Star3"}) GameObject::create(name, &display->transform());
        reveal = display->addComponent<StarReveal>();
        reveal->setEnabled(false); // the result panel enables it once it has the count
        reveal->setInterval(0.4f);
        reveal->setDoneListener([this](StarReveal&) { ++doneCalls; });
    }
    // Must stay above engine: members initialise in declaration order, and the reference is taken
    // from host.
    EngineHost host;
    Engine& engine = host.engine();
    GameObject* display = nullptr;
    StarReveal* reveal = nullptr;
    int doneCalls = 0;
};

TEST_F(StarRevealTest, ShowsTheStarsInOrderThenCallsBackOnce) {
    struct Case {
        int stars;
        std::vector<float> shownAt; // seconds after enabling
        float doneBy;               // seconds
    };
    const std::vector<Case> cases = {
        {0, {}, 0.05f},
        {1, {0.05f}, 0.35f},
        {2, {0.05f, 0.4f}, 0.75f},
        {3, {0.05f, 0.4f, 0.8f}, 1.15f},
    };
    for (const Case& c : cases) {
        doneCalls = 0;
        reveal->setEnabled(false);
        reveal->setStarCount(c.stars);
        reveal->setEnabled(true);
        std::vector<float> shownAt;
        float doneAt = -1;
        // 60 frames make 3 seconds, well past the latest expected finish of 1.15, so a second
        // callback would still be counted.
        for (int frame = 1; frame <= 60; ++frame) {
            engine.tick(kFrame);
            // Resumes after the stars already recorded, so each gets one time, and stops at the
            // first inactive child.
            for (size_t s = shownAt.size(); s < 3 && display->child(s)->activeSelf(); ++s) {
                shownAt.push_back(frame * kFrame);
            }
            if (doneCalls > 0 && doneAt < 0) doneAt = frame * kFrame;
        }
        // Fatal on purpose, as the next loop indexes both lists by the same position.
        ASSERT_EQ(shownAt.size(), c.shownAt.size()) << c.stars << " stars";
        for (size_t i = 0; i < shownAt.size(); ++i) EXPECT_NEAR(shownAt[i], c.shownAt[i], 0.051f) << c.stars << " stars, star " << i;
        EXPECT_EQ(doneCalls, 1) << c.stars << " stars";
        EXPECT_NEAR(doneAt, c.doneBy, 0.051f) << c.stars << " stars";
        for (int s = 0; s < c.stars; ++s) {
            EXPECT_NEAR(display->child(static_cast<size_t>(s))->transform().localScale().x, 1.0f, 1e-4f)
                << "star " << s << " ends its pop at full size";
        }
    }
}

TEST_F(StarRevealTest, TooManyStarsAreClampedAndNamed) {
    reveal->setStarCount(5);
    EXPECT_EQ(reveal->starCount(), 3);
    EXPECT_TRUE(Log::contains("StarReveal on 'Stars': 5 stars asked, showing 3"));
}

} // namespace
