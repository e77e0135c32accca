// On-screen buttons that hold input actions: several fingers and the mouse at
// once, a button held by two fingers lets go with the last, and a disabled or
// copied button never leaves an action held.
#include "UiTestSupport.h"

#include "platform/core/Instantiate.h"
#include "platform/ui/ActionButton.h"
#include "platform/ui/CanvasGroup.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

class ActionButtonTest : public UiFixture {
protected:
    // Spans x to x + 100 across and 100 to 200 up, so x = 100 puts kThrottleAt at its centre and x
    // = 300 puts kLeanAt there. value is what the action reads while held, 1 unless given.
    ActionButton* actionButton(const std::string& name, float x, Action action, float value = 1) {
        GameObject* o = box(name, x, 100, 100, 100);
        o->addComponent<UiImage>();
        auto* b = o->addComponent<ActionButton>();
        b->action = action;
        b->value = value;
        return b;
    }
    static constexpr Vector2 kThrottleAt{150, 150};
    static constexpr Vector2 kLeanAt{350, 150};
};

// Two different pointer ids, so that one finger can lift while the other still holds the same
// button.
constexpr int kFinger1 = 1;
constexpr int kFinger2 = 2;

TEST_F(ActionButtonTest, FingersAndTheMouseHoldSeveralActionsAtOnce) {
    actionButton("Throttle", 100, Action::Throttle);
    actionButton("LeanLeft", 300, Action::LeanLeft, 0.5f);
    struct Step {
        std::function<void(ActionButtonTest&)> act;
        float throttle, lean;
        const char* name;
    };
    // The steps share one set of buttons and pointers, so each starts from what the ones before
    // left held and their order matters. A LeanLeft hold of 0.5 is read back through Input::lean()
    // as -0.5.
    const Step steps[] = {
        {[](ActionButtonTest& t) { t.down(kFinger1, kThrottleAt); }, 1, 0, "a finger holds the throttle"},
        {[](ActionButtonTest& t) { t.down(kMousePointer, kLeanAt); }, 1, -0.5f, "the mouse leans meanwhile"},
        {[](ActionButtonTest& t) { t.down(kFinger2, kThrottleAt); }, 1, -0.5f, "a second finger on the throttle"},
        {[](ActionButtonTest& t) { t.up(kFinger1, kThrottleAt); }, 1, -0.5f, "the first lifts: still held"},
        {[](ActionButtonTest& t) { t.up(kMousePointer, kLeanAt); }, 1, 0, "the mouse lets go of the lean"},
        {[](ActionButtonTest& t) { t.move(kFinger2, {150, 500}); }, 1, 0, "sliding off keeps holding, as a pressed button does"},
        {[](ActionButtonTest& t) { t.up(kFinger2, {150, 500}); }, 0, 0, "the last finger lifts"},
    };
    for (const Step& s : steps) {
        s.act(*this);
        EXPECT_EQ(Input::actionValue(Action::Throttle), s.throttle) << s.name;
        EXPECT_EQ(Input::lean(), s.lean) << s.name;
    }
}

TEST_F(ActionButtonTest, NoActionStaysHeldByAButtonThatIsGoneOrOff) {
    struct Case {
        const char* name;
        std::function<void(ActionButtonTest&, ActionButton&)> cut;
    };
    // Each cut takes the button out of play while the finger is still down on it.
    const Case cases[] = {
        {"its object deactivated", [](ActionButtonTest&, ActionButton& b) { b.gameObject()->setActive(false); }},
        {"its object destroyed", [](ActionButtonTest&, ActionButton& b) { destroy(b.gameObject()); }},
        {"a canvas group above turned off",
         [](ActionButtonTest& t, ActionButton&) { t.canvas->addComponent<CanvasGroup>()->interactable = false; }},
    };
    for (const Case& c : cases) {
        for (size_t i = canvas->childCount(); i-- > 0;) destroy(canvas->child(i));
        // The last case puts its group on the shared canvas itself, where clearing the children
        // does not reach it; left there, it would keep the button of any case after it from being
        // pressed.
        if (auto* group = canvas->getComponent<CanvasGroup>()) destroy(group);
        frame();
        ActionButton* b = actionButton(c.name, 100, Action::Brake);
        down(kFinger1, kThrottleAt);
        // The hold must be real first, or the zero after the cut would prove nothing.
        ASSERT_EQ(Input::actionValue(Action::Brake), 1.0f) << c.name;
        c.cut(*this, *b);
        frame();
        EXPECT_EQ(Input::actionValue(Action::Brake), 0.0f) << c.name;
        // The finger lifts after the check, so the zero came from the cut and not from a release,
        // and the next case starts with no finger down.
        up(kFinger1, kThrottleAt);
    }
}

TEST_F(ActionButtonTest, ACopyOfAHeldButtonStartsReleased) {
    ActionButton* original = actionButton("Nitro", 100, Action::Nitro);
    down(kFinger1, kThrottleAt);
    // Copied while the finger is down, so a hold carried over with the other fields would show up
    // in holding().
    GameObject* copy = instantiate(*original->gameObject(), &canvas->transform());
    copy->getComponent<RectLayout>()->anchoredPosition = {300, 100};
    frame();
    EXPECT_FALSE(copy->getComponent<ActionButton>()->holding());
    destroy(copy);
    frame();
    EXPECT_EQ(Input::actionValue(Action::Nitro), 1.0f) << "the copy going away leaves the original's hold";
    up(kFinger1, kThrottleAt);
    EXPECT_EQ(Input::actionValue(Action::Nitro), 0.0f);
}

} // namespace
