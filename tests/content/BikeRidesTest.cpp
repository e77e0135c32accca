// Every bike rides the two levels that teach the throttle from start to finish in
// the real gameplay scene with the throttle held, past the level's checkpoints
// and without a crash: a faster bike must not overshoot a landing or loop over on
// a kicker. One test per bike so the rides run side by side. (Bike 0's ride is
// GameplaySceneTest's, with the camera checked as well.) From level 3 on a held
// throttle must fail (LevelSkillTest); every bike's ride of those levels is the
// ride bot's, replayed by RecordedRideReplayTest.
#include "SceneFixture.h"

#include "content/bikes/BikeLibrary.h"
#include "content/levels/LevelLibrary.h"
#include "game/bike/BikeController.h"
#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"

#include <string>

namespace content_test {
namespace {

class BikeRidesTest : public SceneFixture, public ::testing::WithParamInterface<int> {};

TEST_P(BikeRidesTest, RidesTheThrottleLevelsToTheirFinishOnTheThrottle) {
    const int bikeIndex = GetParam();
    ASSERT_NE(content::BikeLibrary::shipped(bikeIndex), nullptr) << "bike " << bikeIndex << " has a model";
    constexpr int kThrottleLevels = 2;
    ASSERT_GE(content::LevelLibrary::shippedCount(), kThrottleLevels);
    for (int level = 1; level <= kThrottleLevels; ++level) {
        MainMenu::CurrentLevel = level;
        MainMenu::CurrentBike = bikeIndex;
        load(SceneIndex::Gameplay);
        run(0.1f);
        GameManager* manager = GameManager::instance.get();
        ASSERT_NE(manager, nullptr);
        ASSERT_NE(bike(), nullptr) << "bike " << bikeIndex << " on level " << level;
        ASSERT_EQ(bike()->gameObject()->name(), "Bike" + std::to_string(bikeIndex)) << "the ridden model is the chosen one";
        const content::LevelData& data = *content::LevelLibrary::shipped(level);
        engine::ScriptedInput::keyDown(engine::KeyCode::Space);
        const bool finished = runUntil([&] { return manager->isCompleted; }, 60);
        engine::ScriptedInput::keyUp(engine::KeyCode::Space);
        const std::string where = "bike " + std::to_string(bikeIndex) + " on level " + std::to_string(level);
        ASSERT_TRUE(finished) << where << " stopped at x = " << bike()->transform().position().x;
        EXPECT_FALSE(BikeController::crashed) << where << " crashed at x = " << bike()->transform().position().x;
        EXPECT_GE(bike()->transform().position().x, data.finish.x - 1) << where;
        EXPECT_EQ(GameManager::lastPointPosition.x, data.checkpoints.back().x) << where << " passed the last checkpoint";
        GameManager::resetStatics();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOtherBike, BikeRidesTest, ::testing::Range(1, content::BikeData::kModels),
                         [](const ::testing::TestParamInfo<int>& info) { return "Bike" + std::to_string(info.param); });

} // namespace
} // namespace content_test
