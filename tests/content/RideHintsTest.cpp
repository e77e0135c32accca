// The ride buttons' hints and the pause panel's key table name the keys of the
// device the player uses: the keyboard's, the controller's once it is pressed,
// and none on the buttons for a finger or the mouse (which press the buttons
// themselves), while the table then shows the keys.
#include "SceneFixture.h"

#include "game/menu/MainMenu.h"
#include "game/play/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"

#include <string>
#include <vector>

namespace content_test {
namespace {

class RideHintsTest : public SceneFixture {
protected:
    static std::string text(const std::string& path) {
        engine::GameObject* o = engine::GameObject::find(path);
        return o && o->getComponent<engine::Text>() ? o->getComponent<engine::Text>()->text() : "<missing " + path + ">";
    }
    void use(const char* device) {
        const std::string d = device;
        if (d == "keyboard") engine::ScriptedInput::keyTap(engine::KeyCode::F1);
        if (d == "controller") {
            engine::ScriptedInput::send(engine::InputEvent::gamepadButtonEvent(3, engine::GamepadButton::Y, true));
            engine::ScriptedInput::send(engine::InputEvent::gamepadButtonEvent(3, engine::GamepadButton::Y, false));
        }
        if (d == "touch") engine::ScriptedInput::pointerTap(0, {640, 700}); // the timer: nothing to press there
        run(0.1f);
    }
};

TEST_F(RideHintsTest, HintsAndTheKeyTableFollowTheDeviceInUse) {
    MainMenu::CurrentLevel = 1;
    load(SceneIndex::Gameplay);
    run(0.1f);
    ASSERT_NE(GameManager::instance, nullptr);
    struct Case {
        const char* device;
        std::vector<std::pair<const char*, const char*>> hud;   // ride button: its hint
        std::vector<std::pair<int, const char*>> table;          // pause table row: its keys column
    };
    const std::vector<Case> cases = {
        {"keyboard", {{"Throttle", "Space / Up"}, {"Brake", "S / Down"}, {"LeanLeft", "A / Left"}, {"Nitro", "Left Shift"}},
         {{0, "Keys"}, {1, "Space / Up"}, {7, "Escape"}}},
        {"controller", {{"Throttle", "RT"}, {"Brake", "LT"}, {"LeanRight", "Stick right"}, {"Jump", "A"}},
         {{0, "Controller"}, {1, "RT"}, {5, "X / RB"}, {7, "B / Back"}}},
        {"touch", {{"Throttle", ""}, {"Jump", ""}}, {{0, "Keys"}, {1, "Space / Up"}}},
        {"keyboard", {{"Throttle", "Space / Up"}, {"Jump", "W"}}, {{0, "Keys"}, {6, "W"}}},
    };
    const std::string table = "Canvas/LevelPausePanel/Box/Keys/Row";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        GameManager::instance->LevelPausePanel->setActive(false);
        use(c.device);
        for (const auto& [button, hint] : c.hud) EXPECT_EQ(text("Canvas/HUDPanel/" + std::string(button) + "/Keys"), hint);
        // The panel opened while this device is in use shows its keys at once, and the rows' actions stay.
        GameManager::instance->LevelPausePanel->setActive(true);
        for (const auto& [row, keys] : c.table) EXPECT_EQ(text(table + std::to_string(row) + "/Keys"), keys) << "row " << row;
        EXPECT_EQ(text(table + "1/Action"), "Throttle");
    }
}

} // namespace
} // namespace content_test
