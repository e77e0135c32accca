/*
 * Builds the menu's top bar, main panel and overlays as trees of UI objects and wires their
 * clicks. buildOverlays has to run first: buildMainPanels finds the rate and policy panels in its
 * result by name, and takes the QuitConfirm it added to the canvas. Along the way the builders
 * store pointers to texts, images and panels in MainMenu and in the view components, so that those
 * can change them later. A click goes to MainMenu's dispatcher as a name, straight to a
 * component's method, or to a small lambda. Later siblings draw over earlier ones, so the order of
 * building matters.
 */
#include "content/scenes/MenuPanels.h"

#include "content/scenes/MenuParts.h"
#include "game/ghost/GhostSetting.h"
#include "game/ghost/KeepRidesSetting.h"
#include "game/menu/DailyDayView.h"
#include "game/menu/GameSettingControler.h"
#include "game/menu/MainMenu.h"
#include "game/menu/PolicyViewScripts.h"
#include "game/menu/ProgressStore.h"
#include "game/menu/QuitConfirm.h"
#include "game/menu/RatesUsView.h"
#include "game/menu/UnsavedWarning.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusPanel.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiImage.h"

#include <array>
#include <string>

namespace content::menu {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;

namespace {
// Used both for the offer's text and as the argument of the reward call, so the amount promised
// and the amount passed on cannot differ.
constexpr int kVideoCoins = 1000;          // the coin offer's video
constexpr Vector2 kWide{300, 64};
constexpr float kDailyCardWidth = 140;     // canvas units; six fit a 4:3 screen
constexpr float kDailyCardGap = 10;
// Captions only, indexed by the zero-based day. The array's length is kDays, so a larger kDays
// without more entries here would leave null pointers for the labels.
const std::array<const char*, DailyDayView::kDays> kDailyRewards = {"100", "200", "300", "500", "800", "NEW BIKE"};
const Color kBackground{0.07f, 0.09f, 0.14f, 1};
constexpr float kMainMenuShift = 220; // canvas units right of the middle; a 4:3 screen still holds the card
const Color kRow{0.16f, 0.18f, 0.25f, 1}; // a settings row, a shade lighter than its box

// ---- top bar and main menu

GameObject* topBar(MainMenu& m, GameObject* canvas) {
    GameObject* bar = ui::widget("TopBar", canvas, {0.5f, 1}, {0, -kEdge}, {0, kTopBarHeight});
    // The anchors are pulled apart to span the canvas width, so sizeDelta.x becomes a difference
    // from that width: on a canvas 1280 wide, -48 gives a bar of 1232, 24 in from each side.
    bar->getComponent<engine::RectLayout>()->anchorMin = {0, 1};
    bar->getComponent<engine::RectLayout>()->anchorMax = {1, 1};
    bar->getComponent<engine::RectLayout>()->sizeDelta = {-2 * kEdge, kTopBarHeight};
    GameObject* coins = ui::widget("Coins", bar, {0, 0.5f}, {0, 0}, {300, kTopBarHeight});
    ui::backing(coins, ui::kPanel);
    ui::backing(ui::widget("Icon", coins, {0, 0.5f}, {12, 0}, {34, 34}), ui::kAccent, true);
    // "0" is just the starting text; MainMenu keeps the pointer to the label that shows the total.
    m.Totalcoinstxt = ui::label(ui::widget("Value", coins, {0, 0.5f}, {54, 0}, {186, 44}), "0", 30, TextAnchor::MiddleLeft);
    // Sends the same name as the message popup's "Get coins" button, so both take the same route
    // through the dispatcher.
    dispatch("Add", coins, {1, 0.5f}, {-6, 0}, {50, 50}, "+", &m, "Cashadd", 36);
    GameObject* stars = ui::widget("Stars", bar, {1, 0.5f}, {0, 0}, {200, kTopBarHeight});
    ui::backing(stars, ui::kPanel);
    auto* icon = ui::backing(ui::widget("Icon", stars, {0, 0.5f}, {12, 0}, {38, 38}), ui::kAccent);
    icon->sprite = engine::SpriteShapes::star(64);
    m.totalStar = ui::label(ui::widget("Value", stars, {0, 0.5f}, {58, 0}, {130, 44}), "0/60", 30, TextAnchor::MiddleLeft);
    return bar;
}

// Needs the bar and the overlays already built: the bar joins this panel's focus, and the click
// lambdas keep plain pointers to the rate and policy panels, which therefore must live as long as
// the buttons.
void mainPanel(MainMenu& m, GameObject* canvas, GameObject* bar, GameObject* ratePanel, GameObject* policyPanel, QuitConfirm* quit) {
    GameObject* panel = ui::fill("MainMenuPanel", canvas);
    m.mainmenuPanel = panel;
    // Right of the middle: the bike on the turntable shows on the left, past the menu's card.
    ui::label(ui::widget("Title", panel, kCentre, {kMainMenuShift, 185}, {440, 96}), "FLIPLINE", 80, TextAnchor::MiddleCenter,
              ui::kAccent);
    GameObject* card = ui::widget("Buttons", panel, kCentre, {kMainMenuShift, -80}, {420, 420});
    ui::backing(card, ui::kPanel)->cornerRadius = 18;
    const Vector2 size{360, 60};
    // Row i starts 26 + 78 * i below the card's top. Rows are 60 high, so 18 stays free between
    // them; the fifth (i = 4) starts at 338 and ends at 398, inside the card's 420. A sixth row
    // would need a taller card.
    auto place = [&](int i) { return Vector2{0, -26 - 78 * float(i)}; };
    engine::Button* play = dispatch("Play", card, {0.5f, 1}, place(0), size, "Play", &m, "play", 34);
    play->gameObject()->getComponent<engine::UiImage>()->color = kGood;
    dispatch("Settings", card, {0.5f, 1}, place(1), size, "Settings", &m, "Setting");
    engine::Button* rate = dispatch("RateUs", card, {0.5f, 1}, place(2), size, "Rate us", &m, "RateUs");
    // One click does two things here: the dispatcher gets "RateUs", and this listener shows the
    // panel.
    rate->onClick.addListener([ratePanel] { ratePanel->setActive(true); });
    ui::button("Privacy", card, {0.5f, 1}, place(3), size, "Privacy policy", 30)
        ->onClick.addListener([policyPanel] { policyPanel->setActive(true); });
    // Quitting asks first, as the back key does.
    ui::button("Quit", card, {0.5f, 1}, place(4), size, "Quit", 30)->onClick.addCall(quit, &QuitConfirm::Open);
    focus(panel, play, nullptr, bar); // the back key here asks to quit (MainMenu)
    panel->setActive(false); // the garage shows first
}

// ---- overlays

GameObject* dealPanel(MainMenu& m, GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("DealPanel", canvas, {640, 330}, &box);
    heading(box, "Free coins");
    ui::label(ui::widget("Offer", box, kCentre, {0, 30}, {560, 50}),
              "Watch a video and get " + std::to_string(kVideoCoins) + " coins", 28);
    // Centred on -160 and 160, the two buttons cover -310 to -10 and 30 to 290, which keeps them
    // apart and inside the box's half width of 320.
    engine::Button* watch = ui::button("Watch", box, {0.5f, 0}, {-160, 30}, kWide, "Watch video", 30);
    watch->onClick.addCall(&m, &MainMenu::WatchVideoReward, kVideoCoins);
    dispatch("Back", box, {0.5f, 0}, {160, 30}, {260, 64}, "Back", &m, "Dealbackbtn");
    focus(panel, watch); // MainMenu closes it on the back key
    return panel;
}

// A row of the settings: its caption on the left, a switch whose sprite says on or off on the right;
// a click anywhere on the row flips it.
engine::Button* toggleRow(const char* name, GameObject* box, float y, const char* caption, engine::Text** text,
                          engine::UiImage** image, const std::shared_ptr<engine::Sprite>& on) {
    // `y` is the row's top, measured from the box's top edge and therefore negative.
    GameObject* row = ui::widget(name, box, {0.5f, 1}, {0, y}, {600, 52});
    ui::backing(row, kRow)->cornerRadius = 10; // the row is the button: keys focus it whole
    engine::Text* t = ui::label(ui::widget("Caption", row, {0, 0.5f}, {10, 0}, {440, 48}), caption, 28, TextAnchor::MiddleLeft);
    // `text` may be null for a row whose caption stays the same, as the water row does. `image` is
    // written without a check and must point somewhere.
    if (text) *text = t;
    auto* swatch = ui::widget("Switch", row, {1, 0.5f}, {-10, 0}, {100, 44})->addComponent<engine::UiImage>();
    swatch->shape = engine::ImageShape::RoundedRectangle;
    swatch->cornerRadius = 22;
    // The row starts out looking switched on; the setting's component holds the image and can swap
    // its sprite.
    swatch->sprite = on;
    *image = swatch;
    auto* b = row->addComponent<engine::Button>();
    // The button sits on the row, yet its target graphic is the switch and not the row's own
    // backing.
    b->targetGraphic = swatch;
    return b;
}

// Sits inside the settings panel, which already dims the screen, so it adds a box but no dimming
// image of its own. It hides itself here because the loop in buildOverlays reaches direct children
// of the container only.
GameObject* resetQuestion(GameObject* settings, ProgressStore* store) {
    GameObject* panel = ui::fill("ResetQuestion", settings);
    GameObject* box = ui::widget("Box", panel, kCentre, {0, 0}, {680, 300});
    ui::backing(box, ui::kPanel)->cornerRadius = 18;
    heading(box, "Reset all progress?");
    ui::label(ui::widget("Detail", box, kCentre, {0, 34}, {620, 34}), "Levels, stars, coins, bikes and daily rewards", 24);
    ui::label(ui::widget("Detail2", box, kCentre, {0, 0}, {620, 34}), "go back to those of a first start.", 24);
    engine::Button* yes = ui::button("Reset", box, {0.5f, 0}, {-160, 30}, {260, 64}, "Reset", 30);
    yes->gameObject()->getComponent<engine::UiImage>()->color = kWarn;
    // Both answers go to the store, which also gets this panel from settingPanel; nothing here
    // closes the question directly.
    yes->onClick.addCall(store, &ProgressStore::ConfirmReset);
    engine::Button* cancel = ui::button("Cancel", box, {0.5f, 0}, {160, 30}, {260, 64}, "Cancel", 30);
    cancel->onClick.addCall(store, &ProgressStore::CancelReset);
    focus(panel, cancel, cancel); // the safe answer first, and the back key's
    panel->setActive(false);
    return panel;
}

// Rows are 52 high and 56 apart: the first starts 82 below the box's top, the sixth at 362 and
// ends at 414. The folder line takes 426 to 482, and the bottom buttons start at 582 - 24 - 60 =
// 498. A seventh row would need a taller box and everything below moved.
GameObject* settingPanel(MainMenu& m, GameObject* canvas, GameObject* policyPanel) {
    GameObject* box = nullptr;
    GameObject* panel = modal("SettingPanel", canvas, {680, 582}, &box);
    heading(box, "Settings", 22);
    auto* s = panel->addComponent<GameSettingControler>();
    // Made before the rows, since each row starts with spriteOn and the ghost and keep components
    // copy both sprites from here.
    s->spriteOn = colourSprite("switch on", {0.2f, 0.8f, 0.35f, 1});
    s->spriteOf = colourSprite("switch off", {0.45f, 0.47f, 0.52f, 1});
    // Shared by all the rows: each toggleRow call overwrites them, so they must be copied into the
    // component before the next row is built. Copying Soundtext after the Music row, for instance,
    // would make the sound setting rewrite the music caption.
    engine::Text* text = nullptr;
    engine::UiImage* image = nullptr;
    engine::Button* sound = toggleRow("Sound", box, -82, "SOUND ON", &text, &image, s->spriteOn);
    sound->onClick.addCall(s, &GameSettingControler::SoundControler);
    s->Soundtext = text;
    s->imageSound = image;
    toggleRow("Music", box, -138, "MUSIC ON", &text, &image, s->spriteOn)->onClick.addCall(s, &GameSettingControler::MusicControler);
    s->musictext = text;
    s->imageMusic = image;
    toggleRow("Vibration", box, -194, "VIBRA ON", &text, &image, s->spriteOn)->onClick.addCall(s, &GameSettingControler::VibraControler);
    s->vibraText = text;
    s->imageVibra = image;
    // With null passed for the text, `text` still points at the vibration caption after this call;
    // it must not be read again until the ghost row has set it.
    toggleRow("Water", box, -250, "DETAILED WATER", nullptr, &image, s->spriteOn)
        ->onClick.addCall(s, &GameSettingControler::HDGraphicControler);
    s->imageGraphic = image;
    auto* ghost = panel->addComponent<GhostSetting>();
    // OnOffSetting is named as the type so that the GhostSetting pointer converts to the class
    // whose Toggle is called; the keep-rides row does the same.
    toggleRow("Ghost", box, -306, "GHOST RIDER ON", &text, &image, s->spriteOn)->onClick.addCall<OnOffSetting>(ghost, &OnOffSetting::Toggle);
    ghost->text = text;
    ghost->image = image;
    ghost->spriteOn = s->spriteOn;
    ghost->spriteOff = s->spriteOf;
    auto* keep = panel->addComponent<KeepRidesSetting>();
    toggleRow("KeepRides", box, -362, "KEEP BEST RIDES ON", &text, &image, s->spriteOn)
        ->onClick.addCall<OnOffSetting>(keep, &OnOffSetting::Toggle);
    keep->text = text;
    keep->image = image;
    keep->spriteOn = s->spriteOn;
    keep->spriteOff = s->spriteOf;

    auto* store = panel->addComponent<ProgressStore>();
    engine::Text* folder = ui::label(ui::widget("SavedIn", box, {0.5f, 1}, {0, -426}, {620, 56}), "", 20,
                                     TextAnchor::MiddleLeft, ui::kSubtle);
    // The text is filled in later and can be long, so it wraps within the 620 width instead of
    // running out of the box.
    folder->horizontalOverflow = engine::TextOverflow::Wrap;
    store->folderText = folder;
    // Three buttons 196 wide at -212, 0 and 212 leave gaps of 16 and end at 310, inside the box's
    // half width of 340.
    const Vector2 size{196, 60};
    ui::button("ResetProgress", box, {0.5f, 0}, {-212, 24}, size, "Reset progress", 24)
        ->onClick.addCall(store, &ProgressStore::AskReset);
    // Opens the policy over the settings without closing them, which works because buildOverlays
    // moves the policy panel to a later sibling position.
    ui::button("Privacy", box, {0.5f, 0}, {0, 24}, size, "Privacy policy", 24)
        ->onClick.addListener([policyPanel] { policyPanel->setActive(true); });
    dispatch("Back", box, {0.5f, 0}, {212, 24}, size, "Back", &m, "SettingBack", 28);
    focus(panel, sound); // MainMenu closes it on the back key
    // The store and the question need each other: the question's buttons call the store, so the
    // store is created first and gets the finished panel afterwards. Built after the box, the
    // question also draws over it.
    store->confirmPanel = resetQuestion(panel, store);
    store->settingsBox = box;
    return panel;
}

// One day card: the frame's sprite and the claim button's say the card's state; the texts sit
// on a dark plate so they read whatever that colour.
void dailyCard(GameObject* row, int day, const std::array<std::shared_ptr<engine::Sprite>, 4>& looks) {
    // 2.5 is the middle of days 0 to 5, so the cards sit evenly around the centre: with a step of
    // 150, day 0 is at -375 and day 5 at 375. Their outer edges reach 445, inside the row's 450.
    // Another number of days needs another middle.
    const float x = (float(day) - 2.5f) * (kDailyCardWidth + kDailyCardGap);
    GameObject* card = ui::widget("Day" + std::to_string(day + 1), row, kCentre, {x, 0}, {kDailyCardWidth, 270});
    // White leaves the sprite's own colour untinted, and that colour is what tells the state; the
    // claim button's image is white for the same reason.
    auto* frame = ui::backing(card, Color::white());
    auto* view = card->addComponent<DailyDayView>();
    // Zero-based, while the object's name and the caption count from 1.
    view->checkDay = day;
    view->popDay = frame;
    // Narrower than the card by 12, so 6 of the frame's colour shows on each side. It ends 186
    // below the card's top; the claim button starts at 270 - 10 - 60 = 200.
    GameObject* plate = ui::widget("Plate", card, {0.5f, 1}, {0, -6}, {kDailyCardWidth - 12, 180});
    ui::backing(plate, ui::kPanel);
    ui::label(ui::widget("Day", plate, {0.5f, 1}, {0, -8}, {120, 36}), "DAY " + std::to_string(day + 1), 24);
    // The bike day gets a smaller size, 22 instead of 36, as "NEW BIKE" is much longer than a
    // number and has the same 124 units to fit in.
    view->txtNumberReWard = ui::label(ui::widget("Reward", plate, kCentre, {0, -4}, {124, 44}), kDailyRewards[size_t(day)],
                                      day == DailyDayView::kBikeDay ? 22 : 36, TextAnchor::MiddleCenter, ui::kAccent);
    ui::label(ui::widget("Unit", plate, {0.5f, 0}, {0, 10}, {120, 30}), day == DailyDayView::kBikeDay ? "the last bike" : "coins",
              day == DailyDayView::kBikeDay ? 18 : 22, TextAnchor::MiddleCenter, ui::kSubtle);
    GameObject* claim = ui::widget("Claim", card, {0.5f, 0}, {0, 10}, {kDailyCardWidth - 16, 60});
    auto* claimImage = ui::backing(claim, Color::white());
    view->btnClaim = claimImage;
    view->buttonClaim = claim->addComponent<engine::Button>();
    // Creation order fixes the child indices: the caption must come first and the marker second.
    // Another child created before them would shift both.
    GameObject* caption = ui::widget("Caption", claim, kCentre, {0, 0}, {kDailyCardWidth - 30, 46}); // child 0
    ui::backing(caption, ui::kPanel);
    view->btnClaimText = ui::label(caption, "CLAIM", 24);
    GameObject* missed = ui::widget("Missed", claim, {1, 1}, {8, 8}, {24, 24}); // child 1: the missed-day marker
    ui::backing(missed, {0.9f, 0.2f, 0.15f, 1}, true);
    missed->setActive(false);
    // The position in `looks` is the card's state: 0 claimed, 1 missed, 2 today, 3 future. Frame
    // and button get the same order, and the copies share the sprites rather than duplicating
    // them.
    view->popSprite.assign(looks.begin(), looks.end());
    view->btnSprite.assign(looks.begin(), looks.end());
}

GameObject* dailyPanel(MainMenu& m, GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("DailyPanel", canvas, {920, 470}, &box);
    heading(box, "Daily reward", 18);
    ui::label(ui::widget("Legend", box, {0.5f, 1}, {0, -82}, {880, 30}),
              "Orange: today's gift   Red: missed, claim it with a video   Green: claimed", 20, TextAnchor::MiddleCenter,
              ui::kSubtle);
    // By card state: claimed, missed, today, future.
    const std::array<std::shared_ptr<engine::Sprite>, 4> looks = {
        colourSprite("day claimed", {0.2f, 0.7f, 0.35f, 1}), colourSprite("day missed", {0.85f, 0.22f, 0.18f, 1}),
        colourSprite("day today", {1.0f, 0.62f, 0.18f, 1}), colourSprite("day future", {0.35f, 0.37f, 0.42f, 1})};
    // The cards cover 113 above to 157 below the box's centre. The legend ends at 123 above it and
    // the Close button starts at 169 below, so there is little room to grow in height.
    GameObject* row = ui::widget("Cards", box, kCentre, {0, -22}, {900, 270});
    // Left to right by day, so sibling order follows the days; all the cards share the one set of
    // sprites.
    for (int day = 0; day < DailyDayView::kDays; ++day) dailyCard(row, day, looks);
    engine::Button* close = ui::button("Close", box, {0.5f, 0}, {0, 14}, {220, 52}, "Close", 28);
    close->onClick.addCall(&m, &MainMenu::CloseDailyReward);
    focus(panel, nullptr); // the first card that can be claimed (top left); MainMenu closes it on the back key
    return panel;
}

// A popup with one line and an OK; `line` gets the text.
GameObject* popup(const char* name, GameObject* canvas, engine::Text** line) {
    GameObject* box = nullptr;
    GameObject* panel = modal(name, canvas, {660, 260}, &box);
    *line = ui::label(ui::widget("Line", box, {0.5f, 1}, {0, -30}, {600, 110}), "", 30);
    (*line)->horizontalOverflow = engine::TextOverflow::Wrap;
    // OK is given to focus twice, as first and as back, so confirming and going back both close
    // the popup the same way.
    engine::Button* ok = closer("Ok", box, {0.5f, 0}, {0, 26}, {220, 64}, "OK", panel);
    focus(panel, ok, ok);
    return panel;
}

// Takes the one-button popup and makes room for a second button. The focus set by popup stays: OK
// is still selected first and still answers the back key.
GameObject* messagePopup(MainMenu& m, GameObject* canvas) {
    engine::Text* line = nullptr;
    GameObject* panel = popup("Message", canvas, &line);
    m.iswhBuymoneytxt = line;
    // The box is child 0 because modal creates it as the panel's first child; a child added there
    // before it would break this lookup.
    GameObject* box = panel->child(0);
    // OK moves from the middle to -140, so it covers -250 to -30 and leaves 20 to 260 for "Get
    // coins".
    box->findChild("Ok")->getComponent<engine::RectLayout>()->anchoredPosition = {-140, 26};
    engine::Button* coins = dispatch("GetCoins", box, {0.5f, 0}, {140, 26}, {240, 64}, "Get coins", &m, "Cashadd");
    // Without this the message would stay up after the dispatcher has had its name, until OK was
    // pressed.
    coins->onClick.addListener([panel] { panel->setActive(false); });
    return panel;
}

GameObject* ratePanel(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("RateUsPanel", canvas, {660, 300}, &box);
    heading(box, "Enjoying Flipline?");
    ui::label(ui::widget("Ask", box, kCentre, {0, 20}, {600, 44}), "Tell other riders with a rating", 28);
    auto* view = panel->addComponent<RatesUsView>();
    engine::Button* rate = ui::button("Rate5", box, {0.5f, 0}, {-160, 30}, {280, 64}, "Rate 5 stars", 30);
    rate->onClick.addCall(view, &RatesUsView::Rate5);
    engine::Button* later = ui::button("Later", box, {0.5f, 0}, {160, 30}, {280, 64}, "Not now", 30);
    // The back key presses this button too, so both ways of declining go through Rate14.
    later->onClick.addCall(view, &RatesUsView::Rate14);
    focus(panel, rate, later);
    return panel;
}

GameObject* policyPanel(GameObject* canvas) {
    GameObject* box = nullptr;
    GameObject* panel = modal("PolicyPanel", canvas, {700, 320}, &box);
    heading(box, "Privacy policy");
    ui::label(ui::widget("About", box, kCentre, {0, 34}, {640, 36}), "Flipline keeps your progress on this device.", 26);
    ui::label(ui::widget("About2", box, kCentre, {0, -4}, {640, 36}), "The policy page opens in your browser.", 26);
    auto* view = panel->addComponent<PolicyViewScripts>();
    // The view needs the panel it belongs to, because the Close button calls the view with false
    // instead of hiding the panel itself.
    view->policy = panel;
    engine::Button* open = ui::button("Open", box, {0.5f, 0}, {-160, 28}, {280, 64}, "Open the page", 28);
    open->onClick.addListener([view] { view->UlrPolicy(); });
    engine::Button* close = ui::button("Close", box, {0.5f, 0}, {160, 28}, {280, 64}, "Close", 30);
    close->onClick.addCall(view, &PolicyViewScripts::PoilicyOpen, false);
    focus(panel, open, close);
    return panel;
}

GameObject* loadingPanel(MainMenu& m, GameObject* canvas) {
    GameObject* panel = ui::fill("LoadingPanel", canvas);
    // Opaque, unlike the dim of the other panels: the screen behind does not show while the level
    // loads.
    panel->addComponent<engine::UiImage>()->color = kBackground;
    ui::label(ui::widget("Title", panel, kCentre, {0, 60}, {600, 80}), "Loading the level", 48, TextAnchor::MiddleCenter,
              ui::kAccent);
    GameObject* frame = ui::widget("Frame", panel, kCentre, {0, -40}, {640, 28});
    ui::backing(frame, {0.2f, 0.22f, 0.28f, 1})->cornerRadius = 8;
    GameObject* bar = ui::fill("Bar", frame);
    // The bar is stretched to its frame, so -8 makes it smaller by 4 on each side: 632 by 20 in a
    // frame of 640 by 28.
    bar->getComponent<engine::RectLayout>()->sizeDelta = {-8, -8};
    auto* fillImage = bar->addComponent<engine::UiImage>();
    // Progress shows through the fill amount, not by resizing: the image keeps its rectangle and
    // is drawn from 0, empty, towards 1, full.
    fillImage->type = engine::ImageType::Filled;
    fillImage->fillMethod = engine::FillMethod::Horizontal;
    fillImage->color = ui::kAccent;
    fillImage->setFillAmount(0);
    m.loadingBar = fillImage;
    focus(panel, nullptr)->ownKeys = true; // no buttons: the keys reach nothing under it while the level loads
    return panel;
}

// `name` serves as both the object's name and the caption; `answer` is the QuitConfirm method the
// click calls.
GameObject* answerButton(const char* name, GameObject* box, float x, QuitConfirm* confirm, void (QuitConfirm::*answer)()) {
    engine::Button* b = ui::button(name, box, kCentre, {x, -62}, {240, 80}, name, 38);
    b->onClick.addCall(confirm, answer);
    return b->gameObject();
}

// The quit question: QuitConfirm shows it, answers its keys and paints the focus.
void quitQuestion(MainMenu& m, GameObject* canvas, QuitConfirm* confirm) {
    GameObject* box = nullptr;
    GameObject* panel = modal("QuitConfirm", canvas, {620, 300}, &box);
    ui::label(ui::widget("Question", box, kCentre, {0, 62}, {580, 90}), "Quit Flipline?", 48);
    // The component gets both buttons and the panel here, since it works on them directly instead
    // of looking them up.
    confirm->yesButton = answerButton("Yes", box, -140, confirm, &QuitConfirm::Yes)->getComponent<engine::Button>();
    confirm->noButton = answerButton("No", box, 140, confirm, &QuitConfirm::No)->getComponent<engine::Button>();
    confirm->panel = panel;
    focus(panel, nullptr)->ownKeys = true; // QuitConfirm answers the keys and paints the focus
    m.quitConfirm = confirm;
    // Hidden here because the loop in buildOverlays passes over this panel by name.
    panel->setActive(false);
}

void saveWarning(GameObject* canvas) {
    // A strip in the margin over the top bar: every screen keeps its own rows clear there, at every size.
    GameObject* note = ui::widget("SaveWarning", canvas, {0.5f, 1}, {0, -1}, {440, kEdge - 2});
    ui::backing(note, kWarn)->cornerRadius = 6;
    ui::label(note, "Progress not saved yet: retrying", 18);
    // `canvas` is the overlays container here. The component goes on it and not on the note, so
    // hiding the note does not switch off the component that has to show it again.
    canvas->addComponent<UnsavedWarning>()->warning = note;
    note->setActive(false);
}
} // namespace

GameObject* buildOverlays(MainMenu& m, GameObject* canvas) {
    GameObject* overlays = ui::fill("Overlays", canvas);
    // Built first because the settings' privacy button captures it.
    GameObject* policy = policyPanel(overlays);
    m.DealPanel = dealPanel(m, overlays);
    m.SettingPanel = settingPanel(m, overlays, policy);
    // At this point the container holds policy, deal and settings, so the count is 3 and the
    // policy moves to index 2, the end. Panels built after this line still draw over it.
    policy->transform().setSiblingIndex(static_cast<int>(overlays->childCount()) - 1); // the settings open it: over them
    // The result is not kept: buildMainPanels finds this panel by the name "RateUsPanel", so
    // renaming it means changing both places.
    ratePanel(overlays);
    m.weeklyRewardPanel = dailyPanel(m, overlays);
    m.whBike = messagePopup(m, overlays);
    engine::Text* rewardLine = nullptr;
    m.objRewar = popup("Reward", overlays, &rewardLine);
    m.numberReWar = rewardLine;
    m.LoadingPanel = loadingPanel(m, overlays);
    // The component goes on the canvas, not on the panel, which is hidden until the question is
    // asked; buildMainPanels fetches it from there.
    quitQuestion(m, overlays, canvas->addComponent<QuitConfirm>());
    saveWarning(overlays);
    // The panels were built shown and are hidden together here. The two skipped names hid
    // themselves when built; the container itself stays active.
    for (size_t i = 0; i < overlays->childCount(); ++i) {
        GameObject* panel = overlays->child(i);
        if (panel->name() != "QuitConfirm" && panel->name() != "SaveWarning") panel->setActive(false);
    }
    return overlays;
}

void buildMainPanels(MainMenu& m, GameObject* canvas, GameObject* overlays) {
    // The bar comes first because the main panel's focus includes its buttons.
    GameObject* bar = topBar(m, canvas);
    mainPanel(m, canvas, bar, overlays->findChild("RateUsPanel"), overlays->findChild("PolicyPanel"),
              canvas->getComponent<QuitConfirm>());
}

} // namespace content::menu
