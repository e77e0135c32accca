// The menu components in template files: every field a file can set
// survives Instantiate, a bad value is one message naming the place, and a
// tile's references point into its own copy.
#include "game/menu/MenuTemplateTypes.h"
#include "game/menu/PlayScript.h"
#include "platform/host/EngineHost.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTemplateTypes.h"
#include "tests/support/RegisteredTypeSweep.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

// Runs the template code on a bare engine host, without a menu scene. Both type sets are
// registered before each test, since a tile template mixes menu components with UI ones such as
// Text.
class MenuTypesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        UiTemplateTypes::registerAll();
        MenuTemplateTypes::registerAll();
    }
    // The sweeps cover just the names listed here, so a new menu component has to be added to be
    // tested.
    const std::vector<std::string> types{"MainMenu", "PlayScript", "LevelSelectControler", "CameraSelectLevel", "Rotate",
                                         "DailyDayView", "GameSettingControler", "GiftControler", "UnlockBikeCompleteView",
                                         "RatesUsView", "PolicyViewScripts", "myGradient", "QuitConfirm", "Turntable",
                                         "WorldLabel", "UnsavedWarning", "ProgressStore"};
    // As a member it is constructed before SetUp() runs, so the host already exists when the types
    // are registered.
    EngineHost host{EngineHostOptions::bare()};
};

// The lookup comes first and names each type lacking a table in its own failure; the two sweeps
// then take the whole list at once.
TEST_F(MenuTypesTest, EveryMenuTypeReadsCopiesAndDumpsThroughItsOwnTable) {
    const std::vector<std::string> tabled = test_support::tableTypes();
    for (const std::string& type : types) {
        EXPECT_NE(std::find(tabled.begin(), tabled.end(), type), tabled.end()) << type << " has no table of its own";
    }
    test_support::expectInstantiateCopiesEveryField(types);
    test_support::expectABadValueIsOneMessage(types);
}

// The file refers to children by name. After instantiate() those names must lead to objects inside
// the copy, so the test compares addresses and not just names.
TEST_F(MenuTypesTest, ATileReadFromAFilePointsAtItsOwnPickableObject) {
    auto templ = TemplateFile::fromJson(
        R"({"version": 1, "name": "Tile", "active": false,
            "components": [{"type": "PlayScript", "numberLevel": "Pick", "textLevel": "Label", "available": false}],
            "children": [{"name": "Pick"}, {"name": "Label", "components": [{"type": "Text"}]}]})",
        "tile.json");
    // Stops here on failure because the next step dereferences the template; the last log line
    // then gives the reason.
    ASSERT_NE(templ, nullptr) << Log::recent().back();
    GameObject* copy = instantiate(*templ);
    auto* tile = copy->getComponent<PlayScript>();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->numberLevel.get(), copy->findChild("Pick"));
    EXPECT_EQ(tile->textLevel.get(), copy->findChild("Label")->getComponent<Text>());
    EXPECT_FALSE(tile->available);
    destroy(copy);
}

} // namespace
