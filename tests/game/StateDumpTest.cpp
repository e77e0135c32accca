// The "statics" and "events" sections of the state dump.
#include "GameFixture.h"

#include "game/services/AnalyticsManager.h"
#include "game/state/GameStateDump.h"
#include "platform/core/StateDump.h"

using namespace engine;
using game_test::GameFixture;

namespace {

using StateDumpTest = GameFixture;

// Sets a few statics and logs two events, then reads both back out of one dump. The section is
// registered before the dump is built, and the dump is a copy taken after the last change.
// "coinInit" and "star" are not set here, so 100 and 3 are the values a test starts with.
TEST_F(StateDumpTest, StaticsAndEventsAppearByName) {
    GameStateDump::registerSection();
    MainMenu::CurrentLevel = 4;
    GameConfig::interStartGame = 1;
    GameManager::lastPointPosition = {12, 3, 0};
    AnalyticsManager::Instance()->WinLevel(4);
    AnalyticsManager::Instance()->ClickLetGo();

    const nlohmann::json dump = StateDump::build();
    EXPECT_EQ(dump["statics"]["MainMenu"]["CurrentLevel"], 4);
    EXPECT_EQ(dump["statics"]["GameConfig"]["interStartGame"], 1);
    EXPECT_EQ(dump["statics"]["GameConfig"]["coinInit"], 100);
    EXPECT_EQ(dump["statics"]["GameManager"]["star"], 3);
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(dump["statics"]["GameManager"]["lastPointPosition"], (nlohmann::json{12.0, 3.0, 0.0}));
    // Stops here on a wrong count, since the lines below index both events in the order they were
    // logged.
    ASSERT_EQ(dump["events"].size(), 2u);
    EXPECT_EQ(dump["events"][0]["name"], "winLevel");
    // An event's parameter is dumped as text, so level 4 is "4" here but a number among the
    // statics.
    EXPECT_EQ(dump["events"][0]["parameters"]["level"], "4");
    EXPECT_EQ(dump["events"][1]["name"], "clickLetGo");
    StateDump::removeSection("statics");
}

} // namespace
