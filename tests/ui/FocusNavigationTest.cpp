// Keys and controllers over the buttons of the topmost FocusPanel: which button
// holds the focus after a run of presses, what a press clicks, and the ring.
#include "UiTestSupport.h"

#include "platform/ui/FocusPanel.h"
#include "platform/ui/UiNavigator.h"

using namespace engine;
using ui_test::Journal;
using ui_test::UiFixture;

namespace {

constexpr int kPad = 3;  // a controller's instance id

// One press of a key, a controller button, or the left stick held at (x, y) for three frames then let go.
struct Press {
    enum Kind { Key, Pad, Stick } kind = Key;
    KeyCode key = KeyCode::None;
    GamepadButton pad = GamepadButton::A;
    // Read for Stick alone; x is positive to the right and y positive downward.
    float x = 0, y = 0;
};
Press key(KeyCode k) { return {Press::Key, k}; }
Press pad(GamepadButton b) { return {Press::Pad, KeyCode::None, b}; }
Press stick(float x, float y) { return {Press::Stick, KeyCode::None, GamepadButton::A, x, y}; }

class FocusNavigationTest : public UiFixture {
public:
    // A panel over the whole screen with four buttons in a square and a fifth at the right:
    //   A  B
    //         E
    //   C  D
    FocusPanel* gridPanel(GameObject* parent = nullptr) {
        // Positions are lower-left corners with y up, which puts the centres at A (175, 440), B
        // (475, 440), C (175, 140), D (475, 140) and E (700, 290): E lies between the two rows.
        // The buttons are children of the panel's object, which makes them its own.
        UiImage* back = panel("Panel", 0, 0, 800, 600, parent);
        auto* p = back->gameObject()->addComponent<FocusPanel>();
        GameObject* o = back->gameObject();
        button("A", 100, 400, 150, 80, o);
        button("B", 400, 400, 150, 80, o);
        button("C", 100, 100, 150, 80, o);
        button("D", 400, 100, 150, 80, o);
        button("E", 650, 250, 100, 80, o);
        return p;
    }
    // Plays the whole gesture, release included, and runs the frames it needs, so the caller can
    // check focus and journal straight after and the next press starts from rest.
    void press(const Press& p) {
        switch (p.kind) {
        case Press::Key: ScriptedInput::keyTap(p.key); frame(2); return;
        case Press::Pad:
            Input::queueEvent(InputEvent::gamepadButtonEvent(kPad, p.pad, true));
            frame();
            Input::queueEvent(InputEvent::gamepadButtonEvent(kPad, p.pad, false));
            frame();
            return;
        case Press::Stick:
            Input::queueEvent(InputEvent::gamepadAxisEvent(kPad, GamepadAxis::LeftX, p.x));
            Input::queueEvent(InputEvent::gamepadAxisEvent(kPad, GamepadAxis::LeftY, p.y));
            // Held for several frames to catch a stick that moves the focus on every one: from A,
            // repeated moves right would end on E instead of B.
            frame(3);
            // Back to rest on both axes, so the next push counts as a new one.
            Input::queueEvent(InputEvent::gamepadAxisEvent(kPad, GamepadAxis::LeftX, 0));
            Input::queueEvent(InputEvent::gamepadAxisEvent(kPad, GamepadAxis::LeftY, 0));
            frame();
            return;
        }
    }
    std::string focusedName() const {
        const Button* b = ui->navigator().focused();
        return b ? b->gameObject()->name() : "";
    }
    // The object must exist under that name, since the result of the search is used unchecked.
    Button* named(const char* name) { return GameObject::find(name)->getComponent<Button>(); }
};

using K = KeyCode;
using B = GamepadButton;

TEST_F(FocusNavigationTest, PressesMoveTheFocusByScreenPositionAndPressTheFocusedButton) {
    struct Case {
        const char* name;
        std::vector<Press> presses;
        std::string focus;
        Journal clicks;
    };
    // Every case starts on A. The last stick case goes down to C, right to D and up to B; with y
    // read the other way it would stay on A, go to B and end on D.
    const std::vector<Case> cases{
        {"the panel opens on its top-left button", {}, "A", {}},
        {"right then down reaches the diagonal", {key(K::Right), key(K::Down)}, "D", {}},
        {"down keeps the column rather than the nearer diagonal", {key(K::Down)}, "C", {}},
        {"with nothing that way the focus stays", {key(K::Left), key(K::Up)}, "A", {}},
        {"right from the top row takes the same row before the button between rows",
         {key(K::Right), key(K::Right)}, "E", {}},
        {"Return presses the focused button once", {key(K::Right), key(K::Return)}, "B", {"B.down", "B.up", "B.click"}},
        {"the d-pad moves and A presses", {pad(B::DPadDown), pad(B::A)}, "C", {"C.down", "C.up", "C.click"}},
        {"the stick held over several frames moves once", {stick(1, 0)}, "B", {}},
        {"the stick pushed twice moves twice; up is negative y", {stick(0, 1), stick(1, 0), stick(0, -1)}, "B", {}},
        {"keys that only ride (Space, W) press nothing", {key(K::Space), key(K::W)}, "A", {}},
    };
    for (const Case& c : cases) {
        // A fresh grid for each case, so no focus carries over. The frame after building lets the
        // panel take the focus before any press, and clearing the journal drops what earlier cases
        // clicked.
        for (size_t i = canvas->childCount(); i-- > 0;) destroy(canvas->child(i));
        frame();
        gridPanel();
        frame();
        journal.clear();
        for (const Press& p : c.presses) press(p);
        EXPECT_EQ(focusedName(), c.focus) << c.name;
        EXPECT_EQ(journal, c.clicks) << c.name;
    }
}

TEST_F(FocusNavigationTest, FocusSkipsButtonsThatCannotBePressedAndStartsWhereThePanelSays) {
    FocusPanel* p = gridPanel();
    p->firstSelected = named("D");
    frame();
    EXPECT_EQ(focusedName(), "D") << "the panel's first button";

    named("B")->setInteractable(false);
    // From D (475, 140), E is 150 up and 225 across while A is 300 up and 300 across, so E is the
    // nearer.
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "E") << "the button straight up cannot be pressed: the nearest one up there";
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "A");
    // D is the shorter straight line from A but lies 300 lower; E lies 150 lower and is the one
    // taken.
    press(key(K::Right));
    EXPECT_EQ(focusedName(), "E") << "the disabled neighbour is passed over";

    named("E")->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(focusedName(), "D") << "the focused button went away: back to the panel's first";
    // B is still disabled and E is already hidden, so A and C are left to choose from.
    named("D")->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(focusedName(), "A") << "first button hidden too: the top-left one that can be pressed";
}

TEST_F(FocusNavigationTest, OnlyTheTopmostOpenPanelAnswers) {
    gridPanel();
    // Added to the canvas after the grid, hence drawn over it and topmost.
    UiImage* notice = panel("Notice", 200, 200, 400, 200);
    notice->gameObject()->addComponent<FocusPanel>();
    button("Ok", 300, 220, 200, 60, notice->gameObject());
    frame();
    EXPECT_EQ(focusedName(), "Ok") << "the notice drawn over the grid takes the keys";
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "Ok") << "the grid's buttons under it are out of reach";
    press(key(K::Return));
    EXPECT_EQ(journal, (Journal{"Ok.down", "Ok.up", "Ok.click"}));

    notice->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(focusedName(), "A") << "closing the notice hands the keys back to the grid";
    EXPECT_EQ(ui->navigator().panel()->gameObject()->name(), "Panel");
}

TEST_F(FocusNavigationTest, WithNoPanelOpenTheKeysReachNoButton) {
    button("HudPause", 20, 500, 80, 80);  // an on-screen ride button outside any panel
    frame();
    press(key(K::Return));
    press(key(K::Up));
    EXPECT_EQ(ui->navigator().focused(), nullptr);
    EXPECT_EQ(journal, Journal{}) << "arrows and Return stay the rider's";

    // Opened for one frame so that it takes a focus, then closed: Return must not press the A it
    // had focused.
    FocusPanel* p = gridPanel();
    frame();
    p->gameObject()->setActive(false);
    frame();
    press(key(K::Return));
    EXPECT_EQ(journal, Journal{}) << "a closed panel forgets its focus";
}

TEST_F(FocusNavigationTest, TheBackKeyPressesThePanelsBackButtonWhenItHasOne) {
    FocusPanel* p = gridPanel();
    frame();
    press(key(K::Escape));
    EXPECT_EQ(journal, Journal{}) << "no back button: the game answers the key itself";

    p->backButton = named("C");
    const struct { Press press; const char* name; } backs[] = {
        {key(K::Escape), "Escape"}, {pad(B::B), "controller B"}, {pad(B::Back), "controller Back"}};
    for (const auto& b : backs) {
        journal.clear();
        press(b.press);
        // The back key gives a click alone, without the down and up that Return or the
        // controller's A produce.
        EXPECT_EQ(journal, Journal{"C.click"}) << b.name;
        EXPECT_EQ(focusedName(), "A") << b.name << " leaves the focus where it was";
    }
    named("C")->setInteractable(false);
    journal.clear();
    press(key(K::Escape));
    EXPECT_EQ(journal, Journal{}) << "a back button that cannot be pressed is not pressed";
}

TEST_F(FocusNavigationTest, ABarInNoPanelJoinsThePanelThatNamesIt) {
    // A coin bar along the top that every screen shows, outside the screens' panels.
    UiImage* bar = panel("Bar", 0, 540, 800, 60);
    // Add's centre is (725, 570), 130 above A's and 550 to its right. No grid button lies higher
    // than A, so up from A can lead nowhere but here.
    button("Add", 700, 545, 50, 50, bar->gameObject());
    FocusPanel* p = gridPanel();
    frame();
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "A") << "a bar no panel names is out of reach";

    p->alsoReach = bar->gameObject();
    frame();
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "Add") << "named by the panel on top, its buttons join that panel's";
    press(key(K::Return));
    EXPECT_EQ(journal, (Journal{"Add.down", "Add.up", "Add.click"}));
    press(key(K::Down));
    // Which grid button is reached is left open; the point is that the focus leaves the bar.
    EXPECT_NE(focusedName(), "Add") << "and the focus comes back down";

    // The grid still names the bar, but the notice is now on top and names nothing.
    UiImage* notice = panel("Notice", 200, 200, 400, 200);
    notice->gameObject()->addComponent<FocusPanel>();
    button("Ok", 300, 220, 200, 60, notice->gameObject());
    frame();
    press(key(K::Up));
    EXPECT_EQ(focusedName(), "Ok") << "a notice on top that does not name the bar keeps it out";
}

TEST_F(FocusNavigationTest, ABoxThatAnswersItsOwnKeysKeepsThemFromThePanelsUnderIt) {
    gridPanel();
    UiImage* box = panel("Question", 200, 200, 400, 200);
    // With ownKeys the box still counts as the topmost panel, so the grid stays shut out, yet none
    // of the box's own buttons gets the focus either.
    box->gameObject()->addComponent<FocusPanel>()->ownKeys = true;
    button("Yes", 220, 220, 150, 60, box->gameObject());
    frame();
    EXPECT_EQ(ui->navigator().focused(), nullptr) << "nothing of the box or the grid holds the focus";
    for (K k : {K::Up, K::Down, K::Left, K::Right, K::Return}) press(key(k));
    press(pad(B::A));
    EXPECT_EQ(journal, Journal{}) << "neither the box's buttons nor the grid's under it are pressed";
    EXPECT_FALSE(ui->navigator().markerShown()) << "the box shows its own focus: no ring";
    box->gameObject()->setActive(false);
    frame();
    EXPECT_EQ(focusedName(), "A") << "the box closed: the grid has the keys again";
}

TEST_F(FocusNavigationTest, TheRingShowsWhileKeysAreInUseAndDrawsOverThePanel) {
    gridPanel();
    frame();
    ASSERT_TRUE(ui->navigator().markerShown()) << "a panel opened from the keyboard shows its focus";
    UiDrawList shown;
    ui->buildDrawList(shown);

    // (700, 50) is below E, whose lower edge is at 250, and right of D, which ends at 550, so the
    // tap hits the panel and no button.
    tap(1, {700, 50});  // a finger on the panel's empty corner
    EXPECT_FALSE(ui->navigator().markerShown()) << "a touch hides the ring";
    UiDrawList hidden;
    ui->buildDrawList(hidden);
    EXPECT_GT(shown.triangleCount(), hidden.triangleCount()) << "the ring is drawn only while shown";

    // Down would go to C if this press moved the focus; it stays on A and brings back the ring.
    press(key(K::Down));
    EXPECT_TRUE(ui->navigator().markerShown());
    EXPECT_EQ(focusedName(), "A") << "the first key after a touch shows the focus without moving it";
    press(key(K::Return));
    EXPECT_EQ(journal, (Journal{"A.down", "A.up", "A.click"}));

    // The ring is the last thing drawn and frames the button: its vertices lie just outside A.
    UiDrawList list;
    ui->buildDrawList(list);
    // Later vertices draw on top, so the last one stands for the ring. A spans 100 to 250 across
    // and 120 to 200 down in draw coordinates, and the vertex may lie up to 12 beyond each side.
    const UiDrawVertex& last = list.vertices().back();
    const float top = 600 - 480;  // A's top edge in draw coordinates (+y down)
    EXPECT_GE(last.x, 100 - 12);
    EXPECT_LE(last.x, 250 + 12);
    EXPECT_GE(last.y, top - 12);
    EXPECT_LE(last.y, 600 - 400 + 12);
}

} // namespace
