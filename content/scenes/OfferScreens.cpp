/*
 * Builds two separate modals on one canvas and hands back their root objects for the caller to
 * show. Each root is switched off, given its view component, and then filled with labels and
 * buttons whose clicks call that view's methods directly. Focus is set up last in each, because it
 * needs pointers to buttons that already exist. The try-bike panel also carries a text component,
 * which gets the bike names and the label to write into.
 */
#include "content/scenes/OfferScreens.h"

#include "content/bikes/BikeLibrary.h"
#include "content/scenes/PanelParts.h"
#include "content/scenes/UiParts.h"
#include "game/menu/RatesUsView.h"
#include "game/menu/UnlockBikeCompleteView.h"
#include "game/play/TryBikeOfferText.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/SpriteShapes.h"
#include "platform/ui/UiImage.h"

#include <string>

namespace content {

using engine::GameObject;
using engine::TextAnchor;
using engine::Vector2;
using panel::kCentre;

namespace {
constexpr int kRateStars = 5;
constexpr float kRateStarSize = 76;  // canvas units
// Measured from centre to centre, so stars 76 wide leave 16 units free between neighbours.
constexpr float kRateStarGap = 92;
constexpr engine::Color kRateStar{1.0f, 0.8f, 0.2f, 1};
constexpr engine::Color kBikeBody{0.9f, 0.32f, 0.2f, 1};
constexpr engine::Color kRiderSuit{0.2f, 0.45f, 0.9f, 1};

// Five stars to tap: four or fewer is the lower answer, five asks for the store's review.
GameObject* addRateUs(GameObject* canvas) {
    GameObject* b = nullptr;
    GameObject* panelObject = panel::modal("ratesUsPanel", canvas, {640, 380}, &b, true);
    // Switched off before the view is added, so the view does not start acting while the scene is
    // still being built.
    panelObject->setActive(false);
    auto* view = panelObject->addComponent<RatesUsView>();
    panel::title(b, "Enjoying Flipline?", 28);
    ui::label(ui::widget("Ask", b, {0.5f, 1}, {0, -96}, {560, 40}), "Tap a star to rate the game", 28,
              TextAnchor::MiddleCenter, ui::kSubtle);
    GameObject* row = ui::widget("Stars", b, kCentre, {0, -10}, {kRateStarGap * kRateStars, kRateStarSize});
    engine::Button* five = nullptr;
    for (int i = 1; i <= kRateStars; ++i) {
        // The 3 is the middle star's number, which centres the row: star 1 lands at -184, star 3
        // at 0 and star 5 at 184. It does not follow kRateStars, so another count needs another
        // middle.
        const float x = kRateStarGap * static_cast<float>(i - 3);
        GameObject* o = ui::widget("Star" + std::to_string(i), row, kCentre, {x, 0}, {kRateStarSize, kRateStarSize});
        auto* image = o->addComponent<engine::UiImage>();
        image->sprite = engine::SpriteShapes::named("star");
        image->color = kRateStar;
        auto* star = o->addComponent<engine::Button>();
        // No star number is passed on, so the view cannot tell stars one to four apart; only the
        // last star calls Rate5.
        if (i < kRateStars) star->onClick.addCall(view, &RatesUsView::Rate14);
        else star->onClick.addCall(view, &RatesUsView::Rate5);
        if (i == kRateStars) five = star;
    }
    engine::Button* later = ui::button("Later", b, {0.5f, 0}, {0, 26}, {240, 64}, "Not now", 30);
    // Shares Rate14 with the lower stars, so to the view putting the prompt off is the same call
    // as a low rating. It is also the panel's back button, so the back key takes this path too.
    later->onClick.addCall(view, &RatesUsView::Rate14);
    panel::focus(panelObject, five, later);
    return panelObject;
}

// A bike drawn in shapes: two wheels, the frame between their hubs, the seat and the rider's helmet.
void addBikePicture(GameObject* box) {
    GameObject* picture = ui::widget("Bike", box, {0.5f, 1}, {0, -104}, {240, 150});
    // Offsets count from the bottom centre of the picture. Shapes made later are drawn over
    // earlier ones, so the order of the calls below matters, and raycastTarget is off because the
    // drawing should not take touches.
    const auto shape = [&](const char* name, Vector2 at, Vector2 size, engine::Color colour, bool round) {
        ui::backing(ui::widget(name, picture, {0.5f, 0}, at, size), colour, round)->raycastTarget = false;
    };
    // The hubs sit 156 units apart and the frame is 170 wide, so it reaches 7 units past each hub.
    // Both wheels are named "Wheel", so a lookup by name cannot tell them apart.
    for (float x : {-78.0f, 78.0f}) {
        auto* wheel = ui::widget("Wheel", picture, {0.5f, 0}, {x, 0}, {84, 84})->addComponent<engine::UiImage>();
        wheel->sprite = engine::SpriteShapes::named("ring");
        wheel->color = ui::kText;
        wheel->raycastTarget = false;
    }
    shape("Frame", {0, 30}, {170, 22}, kBikeBody, false);
    shape("Tank", {22, 52}, {70, 30}, kBikeBody, false);
    shape("Seat", {-40, 52}, {60, 16}, ui::kButton, false);
    shape("Rider", {-34, 68}, {34, 62}, kRiderSuit, false);
    shape("Helmet", {-22, 118}, {36, 36}, ui::kAccent, true);
}

GameObject* addTryBike(GameObject* canvas) {
    GameObject* b = nullptr;
    GameObject* panelObject = panel::modal("UnLockBikePanel", canvas, {680, 500}, &b, true);
    panelObject->setActive(false);
    auto* view = panelObject->addComponent<UnlockBikeCompleteView>();
    auto* text = panelObject->addComponent<TryBikeOfferText>();  // after the view: it reads the offer the view moved on
    // One name is added for each model, even where no data is found, so that a position in
    // bikeNames stays equal to the model number. Were model 2 skipped instead of given an empty
    // name, model 3's title would slide into its place.
    for (int i = 0; i < BikeData::kModels; ++i) {
        const BikeData* data = BikeLibrary::shipped(i);
        text->bikeNames.push_back(data ? data->title : std::string());
    }
    panel::title(b, "Try a new bike!", 28, 46, 460);
    addBikePicture(b);
    // Left empty here, as the offered bike is not known while the scene is built; TryBikeOfferText
    // holds the label.
    text->text = ui::label(ui::widget("Offer", b, {0.5f, 1}, {0, -270}, {600, 40}), "", 30, TextAnchor::MiddleCenter,
                           ui::kText);
    ui::label(ui::widget("Terms", b, {0.5f, 1}, {0, -318}, {600, 36}), "Watch a video to ride it for one level", 26,
              TextAnchor::MiddleCenter, ui::kSubtle);
    engine::Button* yes = ui::button("Yes", b, {0.5f, 0}, {-150, 30}, {270, 72}, "Watch video", 30);
    yes->onClick.addCall(view, &UnlockBikeCompleteView::YesClick);
    engine::Button* no = ui::button("No", b, {0.5f, 0}, {150, 30}, {270, 72}, "No thanks", 30);
    no->onClick.addCall(view, &UnlockBikeCompleteView::NoClick);
    engine::Button* cross = ui::button("Close", b, {1, 1}, {-16, -16}, {64, 64}, "X", 32);
    cross->onClick.addCall(view, &UnlockBikeCompleteView::CloseClick);
    // The view holds the cross's object, not its Button, so it can act on the whole control.
    view->btnCross = cross->gameObject();
    // The back key presses "No thanks", not the cross, so it goes through NoClick; CloseClick is
    // reached from the cross alone.
    panel::focus(panelObject, yes, no);
    return panelObject;
}
} // namespace

// The order sets the layering: the try-bike panel is the later child of the canvas, so it would be
// drawn over the rate-us prompt if both were open.
OfferScreens OfferScreens::build(GameObject* canvas) {
    OfferScreens out;
    out.rateUs = addRateUs(canvas);
    out.tryBike = addTryBike(canvas);
    return out;
}

} // namespace content
