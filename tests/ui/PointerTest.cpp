/*
 * Drives fingers and the mouse over small button scenes and compares what the listeners heard, in
 * order, with an expected journal. The fixture's buttons write their down, up and click events
 * there, so a test builds a scene, sends pointer input and reads the journal, clearing it between
 * steps that should be judged apart. Later tests swap in listeners that call a component by method
 * name or with an argument, copy such a panel from a template, and press buttons by path from a
 * script, where the input takes effect over the following frames.
 */
#include "UiTestSupport.h"

#include "platform/core/Instantiate.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Ui.h"

#include <functional>

using namespace engine;
using ui_test::Journal;
using ui_test::UiFixture;

namespace {

class PointerTest : public UiFixture {};

constexpr int kFinger1 = 1;
constexpr int kFinger2 = 2;

// One tap at (150, 150) on a small scene; which listeners hear it.
TEST_F(PointerTest, TapReachesOnlyTheTopmostInteractableButton) {
    struct Case {
        const char* name;
        std::function<void(PointerTest&)> build;
        Journal expected;
    };
    // The builders only set up the scene; the tap itself is the same in every round. Where A and B
    // overlap, A covers 100 to 200 and B 120 to 220 on both axes, so (150, 150) lies in both and
    // only the stacking order decides.
    const std::vector<Case> cases{
        {"a lone button clicks once",
         [](PointerTest& t) { t.button("A", 100, 100, 100, 100); },
         {"A.down", "A.up", "A.click"}},
        {"of two overlapping siblings the later one wins",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             t.button("B", 120, 120, 100, 100);
         },
         {"B.down", "B.up", "B.click"}},
        {"moving the top sibling to the back hands the tap to the other",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             // Index 0 draws first and so lies at the back, which leaves A on top although B was
             // created later.
             t.button("B", 120, 120, 100, 100)->transform().setSiblingIndex(0);
         },
         {"A.down", "A.up", "A.click"}},
        {"a non-interactable button swallows the tap: nothing below reacts",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             // The topmost hit is chosen before interactability is looked at, so B still takes the
             // tap and does nothing with it instead of passing it down to A.
             t.button("B", 120, 120, 100, 100)->setInteractable(false);
         },
         {}},
        {"a panel on top blocks the button under it",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             t.panel("Panel", 0, 0, 800, 600);
         },
         {}},
        {"a panel that is not a raycast target lets the tap through",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             t.panel("Panel", 0, 0, 800, 600)->raycastTarget = false;
         },
         {"A.down", "A.up", "A.click"}},
        {"a group that does not block raycasts lets the tap through its panel",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             t.panel("Panel", 0, 0, 800, 600)->gameObject()->addComponent<CanvasGroup>()->blocksRaycasts = false;
         },
         {"A.down", "A.up", "A.click"}},
        {"a non-interactable group above a button disables it",
         [](PointerTest& t) {
             GameObject* group = t.box("Group", 0, 0, 800, 600);
             // The flag is set on the parent group, while the button's own interactable setting is
             // left alone; the button has to take its ancestors into account.
             group->addComponent<CanvasGroup>()->interactable = false;
             t.button("A", 100, 100, 100, 100, group);
         },
         {}},
        {"a label on a button passes the press to the button",
         [](PointerTest& t) {
             Button* a = t.button("A", 100, 100, 100, 100);
             // The label covers its parent button exactly and is the topmost hit, so the press has
             // to climb from the label to the button above it in the hierarchy.
             t.panel("Label", 0, 0, 100, 100, a->gameObject());
         },
         {"A.down", "A.up", "A.click"}},
        {"a hidden panel blocks nothing",
         [](PointerTest& t) {
             t.button("A", 100, 100, 100, 100);
             t.panel("Panel", 0, 0, 800, 600)->gameObject()->setActive(false);
         },
         {"A.down", "A.up", "A.click"}},
        {"a canvas with a higher sorting order is on top of a later one",
         [](PointerTest& t) {
             // Both buttons cover the same square and the second canvas is created later, so only
             // the raised sorting order can put A on top.
             t.canvasComponent->sortingOrder = 1;
             t.button("A", 100, 100, 100, 100);
             GameObject* second = GameObject::create("Canvas2");
             second->addComponent<Canvas>()->referenceResolution = {800, 600};
             t.button("B", 100, 100, 100, 100, second);
         },
         {"A.down", "A.up", "A.click"}},
        {"a tap beside every button reaches none",
         [](PointerTest& t) { t.button("A", 300, 300, 100, 100); },
         {}},
    };
    for (const Case& c : cases) {
        // Counts down so that the remaining indices stay valid even if a destroyed child leaves
        // the list at once. The test comes before the decrement, so an empty canvas runs no round
        // and the unsigned index is not used after wrapping.
        for (size_t i = canvas->childCount(); i-- > 0;) destroy(canvas->child(i));
        // The second canvas is a root object of its own, so clearing the first canvas's children
        // does not reach it.
        if (GameObject* extra = GameObject::find("Canvas2")) destroy(extra);
        canvasComponent->sortingOrder = 0;
        // A frame runs between teardown and the next scene, and the journal is cleared after it,
        // so nothing left over from the last case counts towards this one.
        frame();
        journal.clear();
        c.build(*this);
        tap(kFinger1, {150, 150});
        EXPECT_EQ(journal, c.expected) << c.name;
    }
}

TEST_F(PointerTest, ClickNeedsDownAndUpInsideTheSameButton) {
    button("A", 100, 100, 100, 100);
    button("B", 300, 100, 100, 100);

    down(kFinger1, {150, 150});
    // The release lands inside B, yet B hears nothing: the up event goes to the button that took
    // the press.
    up(kFinger1, {350, 150});
    EXPECT_EQ(journal, (Journal{"A.down", "A.up"})) << "dragged off: the press ends without a click";
    journal.clear();

    down(kFinger1, {50, 50});
    up(kFinger1, {150, 150});
    EXPECT_EQ(journal, Journal{}) << "a press that began elsewhere does not click on release";

    down(kFinger1, {150, 150});
    // Passing over B while A is held leaves no trace in the journal; only the positions of the
    // press and the release decide the click.
    move(kFinger1, {350, 150});
    up(kFinger1, {150, 150});
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"})) << "back inside before release: one click";
}

TEST_F(PointerTest, EachPointerHoldsItsOwnButton) {
    button("Throttle", 600, 50, 150, 150);
    button("LeanLeft", 50, 50, 100, 100);

    // The throttle stays down through three presses of the other button. Its up event is missing
    // from the first expected journal, which shows that a release by one pointer does not end
    // another pointer's hold.
    down(kFinger1, {675, 125});  // throttle held...
    tap(kFinger2, {100, 100});   // ...while another finger taps lean
    tap(kFinger2, {100, 100});
    down(kMousePointer, {100, 100});  // and the mouse presses lean at the same time
    up(kMousePointer, {100, 100});
    EXPECT_EQ(journal, (Journal{"Throttle.down", "LeanLeft.down", "LeanLeft.up", "LeanLeft.click", "LeanLeft.down",
                                "LeanLeft.up", "LeanLeft.click", "LeanLeft.down", "LeanLeft.up", "LeanLeft.click"}));
    journal.clear();

    up(kFinger1, {675, 125});
    EXPECT_EQ(journal, (Journal{"Throttle.up", "Throttle.click"}));
}

TEST_F(PointerTest, ReleaseReachesAHeldButtonThatTurnedNonInteractable) {
    Button* throttle = button("Throttle", 100, 100, 100, 100);
    down(kFinger1, {150, 150});
    EXPECT_TRUE(throttle->isPressed());
    // Turned off between press and release: the up event still arrives and clears the pressed
    // state, but the click is withheld.
    throttle->setInteractable(false);
    up(kFinger1, {150, 150});
    EXPECT_EQ(journal, (Journal{"Throttle.down", "Throttle.up"})) << "a hold must never stick; no click though";
    EXPECT_FALSE(throttle->isPressed());
}

TEST_F(PointerTest, PressedAndDisabledLooksTintTheTargetGraphic) {
    Button* b = button("A", 100, 100, 100, 100);
    auto* image = b->gameObject()->getComponent<UiImage>();
    frame();
    EXPECT_EQ(image->tint(), b->colors.normal);
    down(kFinger1, {150, 150});
    EXPECT_EQ(image->tint(), b->colors.pressed);
    up(kFinger1, {150, 150});
    EXPECT_EQ(image->tint(), b->colors.normal);
    b->setInteractable(false);
    // No frame runs between the call and this check, so the disabled tint must show as soon as the
    // setting changes.
    EXPECT_EQ(image->tint(), b->colors.disabled);
}

TEST_F(PointerTest, PointerOverUiIsAnsweredPerPointer) {
    panel("Panel", 100, 100, 100, 100);
    panel("Decor", 300, 100, 100, 100)->raycastTarget = false;
    down(kFinger1, {150, 150});
    down(kFinger2, {350, 150});
    EXPECT_TRUE(Input::isPointerOverUi(kFinger1));
    EXPECT_FALSE(Input::isPointerOverUi(kFinger2)) << "decoration that pointers pass through";
    EXPECT_FALSE(Input::isPointerOverUi(7)) << "no such finger";
    EXPECT_TRUE(Input::isPointerOverUi(kMousePointer)) << "the mouse id asks about the primary pointer: finger 1";
    up(kFinger1, {150, 150});
    up(kFinger2, {350, 150});
    // Both fingers are lifted and a frame passes first, so that from here on the mouse id answers
    // for the mouse itself and not for a finger that is still down.
    frame();
    move(kMousePointer, {500, 500});
    EXPECT_FALSE(Input::isPointerOverUi(kMousePointer));
    move(kMousePointer, {120, 120});
    EXPECT_TRUE(Input::isPointerOverUi(kMousePointer));
}

// A component with methods a button can reach by name and with an argument.
class Receiver : public Component {
public:
    // Not owned, and the methods below use it unchecked, so a test must set it before any listener
    // can fire.
    Journal* journal = nullptr;
    void pause() { journal->push_back(gameObject()->name() + ".pause"); }
    void buttonsArgs(std::string name) { journal->push_back(gameObject()->name() + ".args(" + name + ")"); }
    void throttle(bool on) { journal->push_back(gameObject()->name() + (on ? ".on" : ".off")); }
    const MethodTable& methods() const override {
        // Built once and shared by all receivers. Only "pause" is registered, so the other two
        // methods can be reached by member pointer but not by name.
        static const auto table = MethodTable::of<Receiver>({{"pause", &Receiver::pause}});
        return table;
    }
};

TEST_F(PointerTest, ListenersCallTargetsByNameAndWithArguments) {
    GameObject* manager = GameObject::create("Manager");
    auto* receiver = manager->addComponent<Receiver>();
    receiver->journal = &journal;
    Button* b = button("A", 100, 100, 100, 100);
    // The fixture's own listeners go first; otherwise A.down, A.up and A.click would mix with the
    // receiver's entries.
    b->onClick.removeAllListeners();
    b->onPointerDown.removeAllListeners();
    b->onPointerUp.removeAllListeners();
    b->onClick.addCall(receiver, "pause");
    b->onClick.addCall(receiver, &Receiver::buttonsArgs, "Home");
    b->onClick.addCall(receiver, "noSuchMethod");
    b->onPointerDown.addCall(receiver, &Receiver::throttle, true);
    b->onPointerUp.addCall(receiver, &Receiver::throttle, false);
    tap(kFinger1, {150, 150});
    // Down comes before up and up before click, and the click listeners run in the order they were
    // added. The unknown method adds no entry.
    EXPECT_EQ(journal, (Journal{"Manager.on", "Manager.off", "Manager.pause", "Manager.args(Home)"}));
    EXPECT_TRUE(Log::contains("noSuchMethod")) << "a missing method is named in the log";

    journal.clear();
    // Only the target goes away. The button and its listeners stay, so this tap checks that a
    // listener notices its target is gone before calling it.
    destroy(manager);
    frame();
    tap(kFinger1, {150, 150});
    EXPECT_EQ(journal, Journal{}) << "a destroyed target is skipped";
}

TEST_F(PointerTest, ACopiedPanelsButtonsCallTheCopiedTargets) {
    // A result panel template: its button calls the panel's own controller by name and with an argument.
    auto templ = GameObject::createDetached("Panel");
    auto* layout = templ->addComponent<RectLayout>();
    layout->stretchToParent();
    GameObject* controller = GameObject::create("Controller", &templ->transform());
    auto* receiver = controller->addComponent<Receiver>();
    // The copy writes to this same journal, so instantiating has to carry the pointer over along
    // with the listeners.
    receiver->journal = &journal;
    GameObject* next = GameObject::create("Next", &templ->transform());
    auto* r = next->addComponent<RectLayout>();
    r->setAnchors({0, 0});
    r->pivot = {0, 0};
    r->anchoredPosition = {100, 100};
    next->addComponent<UiImage>();
    auto* b = next->addComponent<Button>();
    b->onClick.addCall(receiver, "pause");
    b->onClick.addCall(receiver, &Receiver::buttonsArgs, std::string("Next"));

    GameObject* copy = instantiate(*templ, &canvas->transform());
    tap(kFinger1, {150, 150});
    EXPECT_EQ(journal, (Journal{"Controller.pause", "Controller.args(Next)"}));
    // Two listeners, as on the template: none lost and none added twice by the copying.
    ASSERT_EQ(copy->findChild("Next")->getComponent<Button>()->onClick.listenerCount(), 2u);

    // The copy's target is the copy's controller: with it gone, nothing is called on the template's.
    journal.clear();
    // Both controllers have the same name, so the journal above cannot tell which one was called.
    // Removing only the copy's controller settles it: a listener still bound to the template's
    // would write an entry here.
    destroy(copy->findChild("Controller"));
    frame();
    tap(kFinger1, {150, 150});
    EXPECT_EQ(journal, Journal{});
}

TEST_F(PointerTest, ScriptedPressesGoThroughTheSamePointerPath) {
    button("A", 100, 100, 100, 100);
    button("Covered", 300, 100, 100, 100);
    panel("Cover", 280, 80, 140, 140);
    std::string error;

    // A true result means the press was accepted, not that it was heard; the events only show up
    // once frames run.
    ASSERT_TRUE(Ui::tap("Canvas/A", error)) << error;
    frame(2);  // down in one frame, up in the next
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"}));
    journal.clear();

    // The tap aims at the button's centre, (350, 150), inside the cover that spans 280 to 420 by
    // 80 to 220. The call still succeeds, and the log says what was hit instead.
    ASSERT_TRUE(Ui::tap("Canvas/Covered", error)) << error;
    frame(2);
    EXPECT_EQ(journal, Journal{}) << "covered by a panel, as for a finger";
    EXPECT_TRUE(Log::contains("lands on 'Canvas/Cover'"));

    GameObject::find("Canvas/Covered")->getComponent<Button>()->setInteractable(false);
    GameObject::find("Canvas/Cover")->setActive(false);
    ASSERT_TRUE(Ui::tap("Canvas/Covered", error)) << error;
    frame(2);
    EXPECT_EQ(journal, Journal{});
    EXPECT_TRUE(Log::contains("'Canvas/Covered' is not interactable"));

    // Unlike a tap, a hold sends no release of its own: after three frames the journal still has
    // only the down event.
    ASSERT_TRUE(Ui::hold("Canvas/A", error)) << error;
    frame(3);
    EXPECT_EQ(journal, Journal{"A.down"});
    EXPECT_TRUE(Ui::release("Canvas/A", error)) << error;
    frame();
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"}));

    struct Bad {
        std::function<bool(std::string&)> call;
        const char* expectedError;
    };
    // Inactive from here on, so its path must fail to resolve just like one that was never there.
    // The release in the table fails for another reason: A was already let go above.
    GameObject::find("Canvas/Covered")->setActive(false);
    const std::vector<Bad> bad{
        {[](std::string& e) { return Ui::tap("Canvas/Nope", e); }, "no active UI object at path 'Canvas/Nope'"},
        {[](std::string& e) { return Ui::tap("Canvas/Covered", e); }, "no active UI object at path 'Canvas/Covered'"},
        {[](std::string& e) { return Ui::release("Canvas/A", e); }, "UI object 'Canvas/A' is not held"},
    };
    for (const Bad& b : bad) {
        // A fresh string per case, so a message left by an earlier call cannot pass for this one.
        std::string e;
        EXPECT_FALSE(b.call(e));
        EXPECT_EQ(e, b.expectedError);
    }
    box("Far", 2000, 100, 50, 50)->addComponent<UiImage>();
    EXPECT_FALSE(Ui::tap("Canvas/Far", error));
    EXPECT_EQ(error, "UI object 'Canvas/Far' lies off screen");
}

} // namespace
