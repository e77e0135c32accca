// The interface toggle: P or one call hides a set of objects and recolours a
// set of images; the next use brings them back.
#include "EndingFixture.h"

#include "game/play/HideUI.h"
#include "game/play/HideUiControler.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/input/Input.h"
#include "platform/ui/UiImage.h"

using engine::Color;
using engine::GameObject;

namespace ending_test {
namespace {

using HideUiTest = EndingFixture;

// Takes one toggle through four uses in a row. It puts the starting states in place first, lets
// one frame run start(), then compares both objects and the image after each use.
TEST_F(HideUiTest, TogglesHideFirstAndRestoreEveryObject) {
    GameObject* holder = GameObject::create("HideToggle");
    auto* toggle = holder->addComponent<HideUiControler>();
    GameObject* shown = GameObject::create("Shown");
    GameObject* alreadyOff = GameObject::create("AlreadyOff");
    // Switched off before the toggle ever sees it, so the second step can prove that showing turns
    // on every listed object instead of restoring the state it had earlier.
    alreadyOff->setActive(false);
    auto* image = GameObject::create("Icon")->addComponent<engine::UiImage>();
    toggle->obj = {shown, alreadyOff};
    toggle->image = {image};
    toggle->colorHide = Color{1, 1, 1, 0.2f};
    toggle->colorShow = Color{1, 1, 1, 1};
    // Has to be written before the frame below. If start() left this false in place, the first use
    // would show instead of hide and the first step would fail.
    toggle->hide = false;
    frames(1); // start(): the first toggle hides, whatever was set

    struct Step {
        const char* name;
        bool byKey;
        bool objectsOn;
        float alpha;
    };
    const std::vector<Step> steps = {
        {"the first toggle hides", false, false, 0.2f},
        {"the second shows every object, even one that was off before", false, true, 1.0f},
        {"P hides", true, false, 0.2f},
        {"P again shows", true, true, 1.0f},
    };
    // The rows share one toggle and each starts from what the row before it left, so their order
    // matters: hide, show, hide, show.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.byKey) {
            // Press and release get a frame each. Without the release, the key would still be down
            // when the next P row queues its press.
            engine::Input::queueEvent(engine::InputEvent::keyDown(engine::KeyCode::P));
            frames(1);
            engine::Input::queueEvent(engine::InputEvent::keyUp(engine::KeyCode::P));
            frames(1);
        } else {
            toggle->HideUIView();
        }
        EXPECT_EQ(shown->activeSelf(), s.objectsOn);
        EXPECT_EQ(alreadyOff->activeSelf(), s.objectsOn);
        EXPECT_FLOAT_EQ(image->color.a, s.alpha);
    }
}

TEST_F(HideUiTest, EmptyListsOnlyFlipTheState) {
    auto* toggle = GameObject::create("HideToggle")->addComponent<HideUiControler>();
    frames(1);
    toggle->HideUIView();
    // The flag tells what the next use will do, not what is on screen: after start() the first use
    // hides and leaves it false, the second shows and leaves it true.
    EXPECT_FALSE(toggle->hide);
    toggle->HideUIView();
    EXPECT_TRUE(toggle->hide);
}

TEST_F(HideUiTest, KeptListIsEmptiedAtEverySceneLoad) {
    GameObject* keeper = GameObject::create("Keeper");
    // The keeper has to outlive the level load below, because hideUi is read again afterwards.
    // "Listed" is not kept, so an entry left in the list would refer to an object of the old
    // scene.
    engine::dontDestroyOnLoad(keeper);
    auto* hideUi = keeper->addComponent<HideUI>();
    hideUi->objs.push_back(GameObject::create("Listed"));
    startLevel(1);
    EXPECT_TRUE(hideUi->objs.empty());
}

// The keeper carries the choice into the next scene's toggle: one kept "hidden" starts its toggle
// hidden, and the keeper lists what each toggle switched off (nothing once shown).
TEST_F(HideUiTest, AToggleStartsAsTheKeeperLastLeftIt) {
    struct Case {
        bool keptShown;
        bool objectOn;
        const char* name;
    };
    const std::vector<Case> cases = {
        {true, true, "kept shown: the toggle starts shown"},
        {false, false, "kept hidden: the toggle hides at its start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HideUI* keeper = HideUI::kept();
        ASSERT_EQ(HideUI::kept(), keeper) << "one keeper";
        // Set before the toggle's first frame, since start() is where the toggle takes the state
        // over from its keeper.
        keeper->currentState = c.keptShown;
        auto* toggle = GameObject::create("HideToggle")->addComponent<HideUiControler>();
        GameObject* control = GameObject::create("Control");
        toggle->obj = {control};
        toggle->keep = keeper;
        frames(1);
        EXPECT_EQ(control->activeSelf(), c.objectOn);
        EXPECT_EQ(keeper->currentState, c.keptShown);
        EXPECT_EQ(keeper->objs.size(), c.keptShown ? 0u : 1u);
        // Reverses what the start left. In the kept-hidden case the list goes from one entry to
        // none and currentState from false to true; in the kept-shown case both go the other way.
        toggle->HideUIView();
        EXPECT_EQ(keeper->currentState, !c.keptShown) << "each toggle tells the keeper";
        EXPECT_EQ(keeper->objs.size(), c.keptShown ? 1u : 0u);
        // The keeper is used again by the next case, so the old toggle is removed and given a
        // frame to go before another one starts.
        engine::destroy(toggle->gameObject());
        frames(1);
    }
}

} // namespace
} // namespace ending_test
