// The stand-in menu: what it shows, the ride button and the quit question behind the back key.
#include "SceneFixture.h"

#include "content/scenes/MenuPlaceholderScene.h"
#include "game/menu/QuitConfirm.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/device/Device.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/Ui.h"

#include <string>
#include <vector>

namespace content_test {
namespace {

class MenuPlaceholderTest : public SceneFixture {
protected:
    // Loads the menu before the test body starts, so the bodies can look up canvas paths at once.
    // The test that walks many cases loads it again for each of them.
    void SetUp() override { load(SceneIndex::Menu); }
};

TEST_F(MenuPlaceholderTest, ShowsTheTitleTheNoteAndTheRideButton) {
    struct Case {
        const char* path;
        const char* text;
    };
    for (const Case& c : {Case{"Canvas/Title", "FLIPLINE"},
                          Case{"Canvas/Note", "The garage and the level row are on their way."},
                          Case{"Canvas/RideButton/Label", "Ride level 1"}}) {
        // A null object or a missing Text ends the test here, because the comparison below goes
        // through both pointers without another check.
        engine::GameObject* o = engine::GameObject::find(c.path);
        ASSERT_NE(o, nullptr) << c.path;
        ASSERT_NE(o->getComponent<engine::Text>(), nullptr) << c.path;
        EXPECT_EQ(o->getComponent<engine::Text>()->text(), c.text) << c.path;
    }
}

TEST_F(MenuPlaceholderTest, TappingTheRideButtonStartsAFreshAttemptOfTheLevel) {
    // An attempt left without "Retry", "Home" or "Next" (the app went to the background).
    GameManager::lastPointPosition = {40, 3, 0};
    // Position and timer are statics, so they do not go away with a scene's objects. The values 40
    // and 33 differ from the zeros expected after the tap, which makes a start that leaves either
    // one behind show up.
    GameManager::currentTimer = 33;
    std::string error;
    ASSERT_TRUE(engine::Ui::tap(content::kRideButtonPath, error)) << error;
    // The scene may change some frames after the tap, so frames are run until the index switches,
    // for half a second at most.
    EXPECT_TRUE(runUntil([] { return engine::SceneManager::activeSceneIndex() == SceneIndex::Gameplay; }, 0.5f));
    EXPECT_EQ(MainMenu::CurrentLevel, 1);
    run(0.1f);
    EXPECT_NE(bike(), nullptr) << "the bike is there to ride";
    EXPECT_EQ(GameManager::lastPointPosition.x, 0) << "no revive at another attempt's checkpoint";
    EXPECT_EQ(GameManager::currentTimer, 0);
}

TEST_F(MenuPlaceholderTest, EscapeAsksBeforeQuitting) {
    using engine::KeyCode;
    // A step is a key tap, or a tap on a widget path.
    struct Step {
        // The path decides: when it is set the step is a widget tap and the key is ignored, which
        // is why the tap steps below carry KeyCode::None.
        KeyCode key = KeyCode::None;
        const char* path = nullptr;
    };
    const Step esc{KeyCode::Escape}, enter{KeyCode::Return}, right{KeyCode::Right}, tab{KeyCode::Tab},
        space{KeyCode::Space}, y{KeyCode::Y}, n{KeyCode::N}, tapYes{KeyCode::None, content::kQuitYesPath},
        tapNo{KeyCode::None, content::kQuitNoPath}, tapRide{KeyCode::None, content::kRideButtonPath};
    struct Case {
        std::vector<Step> steps;
        bool open;
        bool quit;
        const char* name;
    };
    // The reopened case shows what a kept focus would do. Escape opens on No, Right moves to Yes,
    // two Escapes close and open again, and Return then presses No. Had the focus stayed on Yes,
    // the same Return would have asked the device to quit.
    const Case cases[] = {
        {{}, false, false, "the menu opens without the question"},
        {{y}, false, false, "Y alone answers nothing"},
        {{esc}, true, false, "Escape asks"},
        {{esc, esc}, false, false, "a second Escape closes the question"},
        {{esc, esc, esc}, true, false, "and a third asks again"},
        {{esc, tapNo}, false, false, "No closes it"},
        {{esc, tapYes}, true, true, "Yes quits"},
        {{esc, enter}, false, false, "Return presses the focused No"},
        {{esc, space}, false, false, "as does Space"},
        {{esc, right, enter}, true, true, "Right moves the focus to Yes"},
        {{esc, tab, tab, enter}, false, false, "Tab twice comes back to No"},
        {{esc, y}, true, true, "Y answers yes"},
        {{esc, n}, false, false, "N answers no"},
        {{esc, right, esc, esc, enter}, false, false, "reopened, the focus is on No again"},
        {{esc, tapRide}, true, false, "the menu behind cannot be clicked through the question"},
    };
    for (const Case& c : cases) {
        // A quit request belongs to the device and not to the scene, so loading the menu again
        // does not stand in for this reset. Without it the request from "Yes quits" would still be
        // read in the cases after it.
        engine::Device::reset();
        load(1);
        for (const Step& step : c.steps) {
            std::string error;
            if (step.path) ASSERT_TRUE(engine::Ui::tap(step.path, error)) << c.name << ": " << error;
            else engine::ScriptedInput::keyTap(step.key);
            // Frames pass between the steps so that two taps of one key, as in Escape twice, are
            // handled as two separate presses.
            run(0.05f);
        }
        auto* confirm = engine::GameObject::find("Canvas")->getComponent<QuitConfirm>();
        ASSERT_NE(confirm, nullptr) << c.name;
        EXPECT_EQ(confirm->isOpen(), c.open) << c.name;
        // The component's own flag and the object on the canvas are checked apart, so a question
        // that closes in state but stays drawn is caught. After a Yes both are still there, with
        // the quit request beside them.
        EXPECT_EQ(engine::GameObject::find(content::kQuitConfirmPath) != nullptr, c.open) << c.name << " (drawn)";
        EXPECT_EQ(engine::Device::quitRequested(), c.quit) << c.name;
        EXPECT_EQ(engine::SceneManager::activeSceneIndex(), SceneIndex::Menu) << c.name;
    }
}

TEST_F(MenuPlaceholderTest, TheQuestionShowsWhichAnswerHasTheFocus) {
    engine::ScriptedInput::keyTap(engine::KeyCode::Escape);
    run(0.05f);
    auto fill = [](const char* path) { return engine::GameObject::find(path)->getComponent<engine::UiImage>()->color; };
    // The colour is kept from before the move. Afterwards Yes must have exactly this one, which
    // shows the highlight moved over and that no third colour appeared.
    const engine::Color noFocused = fill(content::kQuitNoPath);
    EXPECT_NE(noFocused, fill(content::kQuitYesPath)) << "one of the two stands out";
    // Left from No reaches Yes just as Right does in the test above, so with two answers the focus
    // wraps round at the end.
    engine::ScriptedInput::keyTap(engine::KeyCode::Left);
    run(0.05f);
    EXPECT_EQ(fill(content::kQuitYesPath), noFocused) << "the focus moved to Yes";
    EXPECT_EQ(engine::GameObject::find("Canvas/QuitConfirm/Box/Question")->getComponent<engine::Text>()->text(),
              "Quit Flipline?");
}

} // namespace
} // namespace content_test
