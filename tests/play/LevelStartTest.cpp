// The level start of the gameplay scene: what it loads and places, what it
// computes for the level, and how it gives up on a level that cannot start.
#include "PlayFixture.h"

#include "game/bike/BikeController.h"

#include "game/menu/MainMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"

#include <nlohmann/json.hpp>
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/kit/FollowCamera.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

using engine::GameObject;
using engine::Vector3;

namespace play_test {
namespace {

using LevelStartTest = PlayFixture;

TEST_F(LevelStartTest, LoadsTheChosenLevelAndPlacesTheChosenBikeAtItsStart) {
    // Start values that differ on all three axes show that the whole position is taken over. They
    // must be set before startLevel, which builds the level.
    levelsMade[2].start = {3, 2, 1.5f};
    startLevel(2, 1);
    GameManager& g = gm();
    ASSERT_TRUE(g.levels);
    EXPECT_EQ(g.levels->name(), "Level2(Clone)");
    EXPECT_FALSE(bike(0)->activeSelf());
    ASSERT_TRUE(bike(1)->activeSelf());
    EXPECT_EQ(bike(1)->transform().position(), (Vector3{3, 2, 1.5f}));
    EXPECT_EQ(bike(1)->transform().rotation(), g.playerbikepos->transform().rotation());
    EXPECT_EQ(g.txtLevel->text(), "Level 2");
    EXPECT_EQ(g.UseCoinsText->text(), "1500");
    EXPECT_EQ(g.target_time_for_2_stars, 70.0f);
    // The slider spans the straight line from start to finish on all three axes: differences of
    // 117, 1 and 1 give the root of 13691, about 117.01.
    EXPECT_FLOAT_EQ(g.playerDirection->maxValue(), Vector3::distance({3, 2, 1.5f}, {120, 1, 0.5f}));
    // Camera, switcher and speed display must all follow the chosen bike 1, not the first in the
    // list.
    EXPECT_EQ(g.mainCamera->getComponent<engine::FollowCamera>()->target(), bike(1));
    EXPECT_EQ(g.mainCamera->getComponent<RecordingSwitcher>()->target.get(), bike(1));
    EXPECT_EQ(g.speedoMeter->getComponent<RecordingSpeedDisplay>()->linked, bike(1)->getComponent<BikeController>());
    EXPECT_FALSE(g.btnComplete->activeSelf());
    EXPECT_FALSE(g.isTimeRun);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(loads.empty());
}

TEST_F(LevelStartTest, TwoStarTimesAndRevivePrices) {
    struct TimeCase {
        float threeStars, twoStars; // seconds
    };
    // 3.5 rounds up to 4 but 10.5 down to 10: halves go to the even neighbour.
    const std::vector<TimeCase> times = {{20, 24}, {60, 70}, {100, 118}, {40, 47}, {30, 35}, {50, 59}};
    // The figures fit 17.5 % of the 3-star time, rounded to whole seconds and added to it: 20
    // gives 3.5, so 4 and 24; 60 gives 10.5, so 10 and 70; 30 gives 5.25, so 5 and 35.
    for (const TimeCase& c : times) EXPECT_EQ(GameManager::twoStarTime(c.threeStars), c.twoStars) << c.threeStars;

    struct PriceCase {
        int level, coins;
    };
    // The price begins at 1500 and rises by 1000 at every third level: level 2 is still 1500,
    // level 3 is 2500, and level 20 has passed six such steps, so 1500 + 6000 = 7500.
    const std::vector<PriceCase> prices = {{1, 1500}, {2, 1500}, {3, 2500}, {5, 2500}, {6, 3500}, {8, 3500}, {20, 7500}};
    for (const PriceCase& c : prices) EXPECT_EQ(GameManager::revivePrice(c.level), c.coins) << "level " << c.level;
}

TEST_F(LevelStartTest, MusicClipAdvancesOnFreshStartsOnlyAndWraps) {
    struct Step {
        bool revive;
        int clip;
        const char* name;
    };
    // The steps build on one another through the static clip number, so their order is part of the
    // test. With three clips the number goes 1, 2, 0, stays at 0 through both revives and then
    // moves on to 1.
    const std::vector<Step> steps = {
        {false, 1, "the first level of a run plays clip 1"},
        {false, 2, "the next fresh start the next clip"},
        {false, 0, "past the last clip back to the first"},
        {true, 0, "a revive keeps the clip"},
        {true, 0, "so does a second revive"},
        {false, 1, "a fresh start goes on from there"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        GameManager::isRespawn = s.revive;
        // A point with x other than 0 counts as a reached checkpoint, so the revive steps have
        // somewhere to go back to.
        GameManager::lastPointPosition = {30, 1, 0};
        startLevel(1);
        EXPECT_EQ(GameManager::numberMainSound, s.clip);
        EXPECT_EQ(gm().gamePlayeAudio->clip(), clips[static_cast<size_t>(s.clip)]);
        EXPECT_TRUE(gm().gamePlayeAudio->isPlaying());
    }
}

TEST_F(LevelStartTest, EveryThirdLevelGetsTheOtherSky) {
    engine::RenderSettings::reset();
    const engine::SkySettings ownSky = engine::RenderSettings::sky();
    // If the two skies were alike, the comparisons below would pass whichever one was set.
    ASSERT_FALSE(ownSky.top == everyThirdSky.top);
    for (int level = 1; level <= 6; ++level) {
        // Render settings are global, so without this reset the sky of level 3 would still be
        // there at level 4.
        engine::RenderSettings::reset();
        startLevel(level);
        const engine::SkySettings& expected = level % 3 == 0 ? everyThirdSky : ownSky;
        EXPECT_EQ(engine::RenderSettings::sky().kind, expected.kind) << "level " << level;
        EXPECT_TRUE(engine::RenderSettings::sky().top == expected.top) << "level " << level;
    }
}

TEST_F(LevelStartTest, RespawnPlacesTheBikeAtTheCheckpointInTheStartPlaneAndKeepsTheTime) {
    levelsMade[1].start = {0, 1, 0.5f};
    GameManager::isRespawn = true;
    // The z of 9 is deliberately off the track: x and y come from the checkpoint, but z must come
    // from the level's start, giving {40, 3, 0.5}.
    GameManager::lastPointPosition = {40, 3, 9};
    GameManager::currentTimer = 75.3f;
    GameConfig::checkStart = true;
    startLevel(1);
    EXPECT_EQ(bike(0)->transform().position(), (Vector3{40, 3, 0.5f}));
    EXPECT_FALSE(GameManager::isRespawn);
    EXPECT_TRUE(GameConfig::checkStart) << "a respawn continues the attempt";
    EXPECT_EQ(activeEffects("ReviveFx(Clone)"), 1);
    EXPECT_EQ(gm().currentTimeText->text(), "01 : 15");
    // No throttle is given in these 1.5 s, so the effect runs out while the clock has to stay at
    // exactly 75.3.
    run(1.5f);
    EXPECT_EQ(activeEffects("ReviveFx(Clone)"), 0) << "the effect goes after a second";
    EXPECT_EQ(GameManager::currentTimer, 75.3f) << "the clock waits for the throttle";
}

TEST_F(LevelStartTest, ALevelThatCannotStartNamesWhatIsMissingAndGoesBackToTheMenu) {
    struct Case {
        int level, bike;
        // Run just before the start to break one thing in the level descriptions. Level 7 is
        // instead given a template, so that its missing 3-star time is what stops it.
        std::function<void()> spoil;
        std::string missing;
        const char* name;
    };
    const std::vector<Case> cases = {
        {4, 0, [this] { levelsMade.erase(4); }, "no level resource", "no level template"},
        {2, 0, [this] { levelsMade[2].finish = false; }, "no object tagged \"Complete\"", "no finish"},
        {3, 0, [this] { levelsMade[3].startPoint = false; }, "no start point", "no start point"},
        {1, 2, [] {}, "bike 2 has no model", "a bike index past the models"},
        {7, 0, [this] { levelsMade[7] = {}; }, "no 3-star time", "a level past the 3-star times"},
        {0, 0, [] {}, "no 3-star time", "level 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.spoil();
        engine::Prefs::setInt("Coins", 4321);
        // Taken after the coins are set, so that the later comparison covers every stored value,
        // the 4321 coins included.
        const nlohmann::json storedBefore = engine::Prefs::dump();
        // Distinct values that a working start would change or use: it clears isRespawn, for
        // instance. A start that gives up must leave all four untouched, so the attempt is not
        // lost.
        GameManager::isRespawn = true;
        GameManager::numberMainSound = 2;
        GameManager::lastPointPosition = {12, 1, 0};
        GameManager::currentTimer = 33;
        engine::Log::clear();

        startLevel(c.level, c.bike);
        frames(1);

        const std::string level = "Level " + std::to_string(c.level);
        // For level 4 the log line must contain: Level 4 (resource "Level/Level4") cannot start.
        const std::string resource = "\"Level/Level" + std::to_string(c.level) + "\"";
        EXPECT_EQ(logLinesWith(level + " (resource " + resource + ") cannot start"), 1);
        EXPECT_EQ(logLinesWith(c.missing), 1);
        EXPECT_EQ(loads, (std::vector<int>{SceneIndex::Menu}));
        EXPECT_EQ(engine::Prefs::dump(), storedBefore);
        EXPECT_TRUE(GameManager::isRespawn);
        EXPECT_EQ(GameManager::numberMainSound, 2);
        EXPECT_EQ(GameManager::lastPointPosition, (Vector3{12, 1, 0}));
        EXPECT_EQ(GameManager::currentTimer, 33.0f);
        // Undoes whatever the case broke or added: back to six plain levels, with no level 7.
        levelsMade = {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}};
    }
}

TEST_F(LevelStartTest, NoMusicClipsRidesInSilence) {
    // With no clips there is no index to advance or wrap to. The number stays 0, no clip is set,
    // and the level must still start with its bike in place.
    scene.musicClips = 0;
    startLevel(1);
    EXPECT_EQ(GameManager::numberMainSound, 0);
    EXPECT_EQ(gm().gamePlayeAudio->clip(), nullptr);
    ASSERT_TRUE(bike(0)->activeSelf());
}

} // namespace
} // namespace play_test
