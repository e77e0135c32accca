// Every screen of the gameplay and the menu scene reads on a 16:9, a 20:9 and a 4:3
// display: each text at least 18 px high and wide enough for its words, text
// against what is behind it at 4.5:1 or more, nothing off the screen, and no
// button or text lying over another.
#include "SceneFixture.h"

#include "game/ghost/ReplayViewer.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "game/menu/ProgressStore.h"
#include "game/menu/UnsavedWarning.h"
#include "game/menu/WorldLabel.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace content_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiRect;

// Compared with the font size times the canvas scale, so these are pixels of the display and not
// canvas units.
constexpr float kMinTextPixels = 18;
constexpr float kMinContrast = 4.5f;
constexpr float kSlack = 0.5f; // pixels of rounding allowed at edges
constexpr float kPopIn = 0.4f; // seconds a panel takes to reach its full size

// Turns one sRGB channel from 0 to 1 into linear light, which the contrast ratio is defined on.
// The stored value 0.5 is only about 0.214 of full light, so skipping this step would misjudge
// middle tones.
float channel(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
// The weights add up to 1, so black gives 0 and white gives 1. Alpha is not looked at: a
// part-clear colour has to go through over() first.
float luminance(const Color& c) { return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b); }
// The order of the two colours does not matter, as the lighter one goes on top of the fraction. It
// runs from 1 for equal colours to 21 for black on white, 1.05 / 0.05.
float contrast(const Color& a, const Color& b) {
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
// Blends top onto below by top's alpha and returns an opaque colour, treating below as opaque too.
// Black at alpha 0.5 over white gives a grey of 0.5, over black it stays black.
Color over(const Color& top, const Color& below) {
    const float a = top.a;
    return {top.r * a + below.r * (1 - a), top.g * a + below.g * (1 - a), top.b * a + below.b * (1 - a), 1};
}

// An inactive object hides its whole subtree, as it does on screen. A parent is visited before its
// children, and the nesting test in check() depends on that order.
void walk(GameObject* o, const std::function<void(GameObject*)>& visit) {
    if (!o->activeInHierarchy()) return;
    visit(o);
    for (size_t i = 0; i < o->childCount(); ++i) walk(o->child(i), visit);
}

// Starts at the parent, so a button is not inside itself, only inside another one.
bool insideSelectable(const GameObject* o) {
    for (const GameObject* p = o->parent(); p; p = p->parent()) {
        if (p->getComponent<engine::Selectable>()) return true;
    }
    return false;
}

// The nearest image behind a text: its own object's, or an ancestor's.
const engine::UiImage* backingOf(const GameObject* o) {
    // Starts at the object itself and climbs to the root. The first image found is the answer even
    // when its colour is part clear; check() blends it with what may lie behind.
    for (const GameObject* p = o; p; p = p->parent()) {
        if (const auto* image = p->getComponent<engine::UiImage>()) return image;
    }
    return nullptr;
}

// Both axes must overlap by more than kSlack, so neighbours that share an edge pass. With a ending
// at x = 100, a b that starts at 99.6 is still clear of it, while one that starts at 99 lies over
// it, if they also share some height.
bool overlaps(const UiRect& a, const UiRect& b) {
    return a.x + kSlack < b.x + b.width && b.x + kSlack < a.x + a.width && a.y + kSlack < b.y + b.height &&
           b.y + kSlack < a.y + a.height;
}

struct Screen { float width, height; };

class ScreenLayoutTest : public SceneFixture {
protected:
    // Checks what is on screen now; `what` names the state in messages.
    void check(const Screen& screen, const std::string& what) {
        // The rects read below follow the size last given to UiSystem, while the scale is worked
        // out from screen. The caller must set that same size just before this call and run no
        // frame in between.
        GameObject* canvas = GameObject::find("Canvas");
        // Leaves only check(), not the test that called it, so the remaining states still run.
        ASSERT_NE(canvas, nullptr);
        const float scale = canvas->getComponent<engine::Canvas>()->scaleFactor({screen.width, screen.height});
        struct Item { std::string path; UiRect rect; };
        std::vector<Item> items;
        int texts = 0;
        // Collects the rects of texts and buttons while testing each one alone; the pairs are
        // compared afterwards, once all are known. Panels and plain images are passed over, but
        // their children are still visited.
        walk(canvas, [&](GameObject* o) {
            const auto* layout = o->getComponent<engine::RectLayout>();
            // Returning here skips only this object: walk() still goes on to its children.
            if (!layout || o->name() == "Effects") return;
            const auto rect = layout->screenRect();
            if (!rect) return;
            const std::string at = what + ": " + o->path();
            const auto* text = o->getComponent<engine::Text>();
            const bool button = o->getComponent<engine::Selectable>() != nullptr;
            if (!text && !button) return;
            // A label riding on a 3D tile goes where its tile goes: a row of twenty tiles runs past the
            // screen's edges and scrolls, so only the labels of the tiles in view are on screen.
            const bool ridesOnTile = o->getComponent<WorldLabel>() != nullptr;
            // Any visible strip counts as in view. A label that is partly cut at the left or right
            // edge is therefore held to all the other rules, and only the horizontal limits are
            // waived for it.
            const bool inView = rect->x + rect->width > 0 && rect->x < screen.width;
            if (ridesOnTile && !inView) return;
            if (!ridesOnTile) {
                EXPECT_GE(rect->x, -kSlack) << at;
                EXPECT_LE(rect->x + rect->width, screen.width + kSlack) << at;
            }
            EXPECT_GE(rect->y, -kSlack) << at;
            EXPECT_LE(rect->y + rect->height, screen.height + kSlack) << at;
            // An empty text has nothing to read, so it skips these checks and does not count
            // towards texts, though its rect may still be compared with the others.
            if (text && !text->text().empty()) {
                ++texts;
                EXPECT_GE(text->fontSize * scale, kMinTextPixels) << at;
                // preferredWidth is in canvas units and the rect in pixels, hence the scale. A
                // text wider than its rect would be cut or run out of it.
                EXPECT_LE(text->preferredWidth() * scale, rect->width + kSlack) << at << " \"" << text->text() << "\" is cut";
                const engine::UiImage* back = backingOf(o);
                // What shows through a part-clear backing is unknown: the text must read over black and white alike.
                for (const Color& scene : {Color::black(), Color::white()}) {
                    // An image is blended with the scene, and without one an outline takes its
                    // place as the background. A text with neither is held against pure black and
                    // pure white in turn, which only a luminance between 0.175 and about 0.183
                    // survives, so in practice a text over the open scene needs an outline or a
                    // backing.
                    const Color behind = back ? over(back->color, scene) : (text->outline ? text->outlineColor : scene);
                    EXPECT_GE(contrast(text->color, behind), kMinContrast) << at << " \"" << text->text() << "\"";
                }
            }
            // A text inside a button lies over it by design, so the button stands for both and
            // such a text is left out of the pairs.
            if (button || !insideSelectable(o)) items.push_back({o->path(), *rect});
        });
        // Catches a state that shows nothing, which would otherwise pass every check above.
        EXPECT_GT(texts, 0) << what;
        for (size_t i = 0; i < items.size(); ++i) {
            for (size_t j = i + 1; j < items.size(); ++j) {
                // A path that begins with the other one and a slash is a descendant. The slash
                // keeps "Menu/Play2" from counting as a child of "Menu/Play". Testing one
                // direction is enough, because a parent always stands before its children in
                // items.
                const bool nested = items[j].path.rfind(items[i].path + "/", 0) == 0; // a button's own label
                if (!nested) EXPECT_FALSE(overlaps(items[i].rect, items[j].rect)) << what << ": " << items[i].path << " and " << items[j].path;
            }
        }
    }
};

TEST_F(ScreenLayoutTest, EveryPanelReadsOnEachScreen) {
    // Set before the load, so that the scene starts with a level chosen; the fixture has reset the
    // menu's statics.
    MainMenu::CurrentLevel = 1;
    load(SceneIndex::Gameplay);
    run(0.1f);
    GameManager* m = GameManager::instance.get();
    ASSERT_NE(m, nullptr);
    // The fail view and the revive offer are found by their position under the panel, so a new
    // child put before them would make these two lines pick the wrong objects.
    GameObject* failView = m->LevelFailedPanel->child(0);
    GameObject* offer = m->LevelFailedPanel->child(1);
    GameObject* split = m->HUDPanel->findChild("GhostSplit");
    GameObject* replay = GameObject::find("Canvas")->findChild("ReplayPanel");
    ASSERT_TRUE(split && replay);
    auto textOf = [](GameObject* o, const char* path) { return o->findChild(path)->getComponent<engine::Text>(); };
    struct State { const char* name; std::function<void()> show; };
    GameObject* tutorialLine = m->HUDPanel->findChild("TutorialHint");
    ASSERT_NE(tutorialLine, nullptr);
    // A touch far from every button (the middle of the road) makes the pointer the device in use.
    auto usePointer = [] {
        // Press and release are sent as a pair, so that no finger stays down through the states
        // that follow.
        engine::ScriptedInput::send(engine::InputEvent::pointer(engine::InputEventType::PointerDown, 0, {640, 420}));
        engine::ScriptedInput::send(engine::InputEvent::pointer(engine::InputEventType::PointerUp, 0, {640, 420}));
    };
    // The hints name the keys of the device in use: each device's texts must fit too.
    auto useKeyboard = [] { engine::ScriptedInput::keyTap(engine::KeyCode::F1); };
    auto useController = [] {
        // Y is pressed and let go again, for the same reason as the finger above.
        engine::ScriptedInput::send(engine::InputEvent::gamepadButtonEvent(3, engine::GamepadButton::Y, true));
        engine::ScriptedInput::send(engine::InputEvent::gamepadButtonEvent(3, engine::GamepadButton::Y, false));
    };
    // Each state says only what differs from the reset in the loop below. A state that names no
    // device keeps the one used before it: the ghost's split is measured with the controller's
    // hints and the replay viewer after it too.
    const std::vector<State> states = {
        {"HUD", [&] { useKeyboard(); m->HUDPanel->setActive(true); }},
        {"HUD with a controller", [&] { useController(); m->HUDPanel->setActive(true); }},
        {"HUD with the ghost's split", [&] {
             m->HUDPanel->setActive(true);
             split->setActive(true);
             // Eights fill every digit place, so the text is as long as a real split of this form
             // can be.
             textOf(split, "Text")->setText("+88.88 s");
         }},
        {"replay viewer", [&] {
             replay->setActive(true);
             textOf(replay, "Clock")->setText("88:88.88 / 88:88.88   0.25x");
             textOf(replay, "Buttons/Camera/Text")->setText("Follow");
             textOf(replay, "Buttons/Play/Text")->setText("Pause");
             // The chosen speed has a colour of its own, so that button's label is measured
             // against the highlight as well as the others against the plain colour.
             replay->findChild("Buttons/Speed0.25x")->getComponent<engine::UiImage>()->color = ReplayViewer::kChosenSpeed;
         }},
        // The line of controls a tutorial zone puts up, for each device.
        {"HUD in a tutorial zone", [&] { useKeyboard(); m->HUDPanel->setActive(true); tutorialLine->setActive(true); }},
        {"HUD in a tutorial zone with a controller", [&] {
             useController();
             m->HUDPanel->setActive(true);
             tutorialLine->setActive(true);
         }},
        {"HUD in a tutorial zone with a finger", [&] {
             usePointer();
             m->HUDPanel->setActive(true);
             tutorialLine->setActive(true);
         }},
        {"pause", [&] { useKeyboard(); m->LevelPausePanel->setActive(true); }},
        {"pause with a controller", [&] { useController(); m->LevelPausePanel->setActive(true); }},
        {"control choice", [&] { m->controlPanel->setActive(true); }},
        {"not enough coins", [&] { m->NotEnoughCoins->setActive(true); }},
        {"fail view", [&] { m->LevelFailedPanel->setActive(true); offer->setActive(false); }},
        {"revive offer", [&] {
             m->LevelFailedPanel->setActive(true);
             // The reset leaves both children of this panel active, so one has to be hidden or the
             // two would be checked on top of each other.
             failView->setActive(false);
             offer->setActive(true);
             // Switched on here so that the close button is measured along with the offer.
             offer->findChild("Close")->setActive(true);
         }},
        {"result", [&] {
             m->LevelCompletepanel->setActive(true);
             m->btnComplete->setActive(true);
             // Each count gets four digits, so that the columns of the result are tested at a full
             // width and not with the zeros of a fresh ride.
             for (auto* t : {m->completeNumberText.get(), m->frontFlipText.get(), m->completeCoinsText.get(),
                             m->frontFlipCoinsText.get(), m->totalTimeCoinsText.get(), m->totalText.get()}) t->setText("8888");
             m->totalTimeText->setText("88 : 88s");
             m->starTextNeededText->setText("Time for 3 Stars: 88 : 88");
         }},
        {"doubling confirmation", [&] {
             m->x2Panel->setActive(true);
             // The amount is found by position, the third child of the panel's first child, so
             // reordering the panel means changing this line.
             m->x2Panel->child(0)->child(2)->getComponent<engine::Text>()->setText("88888");
         }},
        {"rate us", [&] { m->ratesUsPanel->setActive(true); }},
        {"try bike", [&] {
             m->UnLockBikePanel->setActive(true);
             m->UnLockBikePanel->child(0)->findChild("Close")->setActive(true);
         }},
    };
    // These are the 16:9, 20:9 and 4:3 displays, and each state is built up again on each of them.
    for (const Screen& screen : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}}) {
        for (const State& state : states) {
            // Whatever the last state opened is closed first; a panel left open would be reported
            // as lying over the next one. The two children of the fail panel are switched back on,
            // since its states hide one of them.
            for (auto* panel : {&m->HUDPanel, &m->LevelPausePanel, &m->controlPanel, &m->NotEnoughCoins,
                                &m->LevelFailedPanel, &m->LevelCompletepanel, &m->x2Panel, &m->ratesUsPanel,
                                &m->UnLockBikePanel}) (*panel)->setActive(false);
            split->setActive(false);
            replay->setActive(false);
            tutorialLine->setActive(false);
            failView->setActive(true);
            offer->setActive(true);
            state.show();
            // The events a state sent are also taken in during these frames, so the hints have
            // changed to the right device before they are measured.
            run(kPopIn); // the panels pop in: measure them at their full size
            engine::UiSystem::setScreenSize({screen.width, screen.height}); // the frame drawn set its own
            check(screen, std::string(state.name) + " at " + std::to_string(int(screen.width)) + "x" +
                              std::to_string(int(screen.height)));
        }
    }
}

TEST_F(ScreenLayoutTest, EveryMenuScreenAndOverlayReadsOnEachScreen) {
    load(SceneIndex::Menu);
    run(4); // the garage camera has come close and the gift box lies on the floor with its key button
    MainMenu* m = MainMenu::Instance.get();
    ASSERT_NE(m, nullptr);
    GameObject* overlays = GameObject::find("Canvas/Overlays");
    ASSERT_NE(overlays, nullptr);
    auto overlay = [&](const char* name) { return overlays->findChild(name); };
    GameObject* settings = m->SettingPanel.get();
    GameObject* daily = m->weeklyRewardPanel.get();
    // The note shows while a write has not reached the disk; here every write has, so its watcher rests.
    auto unsaved = [&](bool shown) {
        overlays->getComponent<UnsavedWarning>()->setEnabled(!shown);
        overlay("SaveWarning")->setActive(shown);
    };
    struct State { const char* name; std::function<void()> show; };
    const std::vector<State> states = {
        {"garage, an owned bike", [&] { m->garragePanel->setActive(true); }},
        {"garage, a locked bike", [&] {
             m->garragePanel->setActive(true);
             // A locked bike shows its price where an owned one can be ridden, so the ride button
             // goes as the price comes. The loop's reset swaps them back.
             m->Ridebtn->setActive(false);
             m->pricedetail->child(0)->setActive(true);
             // The largest 32-bit signed number, ten digits, stands for the widest price or
             // balance an int can show.
             m->Pricecoinstxt[0]->setText("2147483647");
         }},
        {"main menu", [&] { m->mainmenuPanel->setActive(true); }},
        {"level row", [&] {
             // The row is made of a panel and of 3D tiles in their own environment, so the
             // garage's environment has to go when the row's comes. Setting the panel alone would
             // leave the labels without their tiles.
             m->LevelSelectionPanel->setActive(true);
             m->levelselectionenviornement->setActive(true);
             m->mainMenuEnviornment->setActive(false);
         }},
        {"level row with a kept ride", [&] {
             m->LevelSelectionPanel->setActive(true);
             m->levelselectionenviornement->setActive(true);
             m->mainMenuEnviornment->setActive(false);
             for (const char* name : {"WatchBestRide", "ExportBestRide"}) m->LevelSelectionPanel->findChild(name)->setActive(true);
         }},
        {"coin offer", [&] { m->DealPanel->setActive(true); }},
        {"settings", [&] { settings->setActive(true); }},
        {"settings with a long data folder", [&] {
             settings->setActive(true);
             const std::string home = "/home/alexandra.fitzgerald-montgomery";
             // The home folder is passed in, so the text is the same whatever account runs the
             // test. The name is long on purpose, to show that a deep folder still fits its line.
             settings->getComponent<ProgressStore>()->folderText->setText(
                 "Progress is saved in\n" + ProgressStore::shownFolder(home + "/.local/share/flipline", home));
         }},
        {"reset question", [&] { settings->setActive(true); settings->getComponent<ProgressStore>()->AskReset(); }},
        {"daily reward", [&] {
             daily->setActive(true);
             // The second card of the row; its claim button and marker are switched on by hand, so
             // the result does not depend on the day the test runs.
             GameObject* claim = daily->child(0)->findChild("Cards")->child(1)->findChild("Claim");
             claim->setActive(true);
             claim->child(1)->setActive(true); // the missed-day marker
         }},
        {"message", [&] { m->whBike->setActive(true); m->iswhBuymoneytxt->setText("Level 12 is locked: finish level 11 first"); }},
        {"message with an export's folder", [&] {
             m->whBike->setActive(true);
             m->iswhBuymoneytxt->setText("Exported to exports/level20-bike6.ride");
         }},
        {"reward", [&] { m->objRewar->setActive(true); m->numberReWar->setText("You have receive 2147483647Coin"); }},
        {"rate us", [&] { overlay("RateUsPanel")->setActive(true); }},
        {"privacy policy", [&] { overlay("PolicyPanel")->setActive(true); }},
        {"loading", [&] { m->LoadingPanel->setActive(true); }},
        {"quit question", [&] { overlay("QuitConfirm")->setActive(true); }},
        {"garage with the unsaved note", [&] { m->garragePanel->setActive(true); unsaved(true); }},
        {"level row with the unsaved note", [&] {
             m->LevelSelectionPanel->setActive(true);
             m->levelselectionenviornement->setActive(true);
             m->mainMenuEnviornment->setActive(false);
             unsaved(true);
         }},
        {"main menu with the unsaved note", [&] { m->mainmenuPanel->setActive(true); unsaved(true); }},
    };
    for (const Screen& screen : {Screen{1280, 720}, Screen{2400, 1080}, Screen{1024, 768}}) {
        for (const State& state : states) {
            // Back to the garage's environment with no panel open, no overlay and an owned bike,
            // which is the ground every state above starts from.
            for (auto* panel : {&m->mainmenuPanel, &m->garragePanel, &m->LevelSelectionPanel, &m->levelselectionenviornement})
                (*panel)->setActive(false);
            m->mainMenuEnviornment->setActive(true);
            m->Ridebtn->setActive(true);
            m->pricedetail->child(0)->setActive(false);
            for (size_t i = 0; i < overlays->childCount(); ++i) overlays->child(i)->setActive(false);
            // Comes after the overlays are hidden and gives the note's watcher back its work,
            // which a state with the note had stopped.
            unsaved(false);
            // The header's fullest values: twenty levels with three stars each make 60, beside the
            // longest balance.
            m->totalStar->setText("60/60");
            m->Totalcoinstxt->setText("2147483647");
            state.show();
            // Set before the frame as well, so that whatever places itself by the screen size
            // during the tick does so for this display.
            engine::UiSystem::setScreenSize({screen.width, screen.height});
            engine.tick(kFrame);
            engine::UiSystem::setScreenSize({screen.width, screen.height}); // the frame drawn set its own
            m->SetText(); // the frame wrote the balance back
            // The long balance goes in last, after the frame and SetText, so that nothing writes
            // over it before it is measured.
            m->Totalcoinstxt->setText("2147483647");
            check(screen, std::string("menu ") + state.name + " at " + std::to_string(int(screen.width)) + "x" +
                              std::to_string(int(screen.height)));
        }
    }
}

} // namespace
} // namespace content_test
