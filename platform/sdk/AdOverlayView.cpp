/*
 * Builds a canvas with a full-screen ad overlay and a bottom banner, then mirrors the ad state
 * onto them. Control runs in a loop through AdSdk: the buttons only report presses to it, and the
 * next update() reads back what is open and shows or hides the widgets. The view keeps no ad state
 * of its own, so nothing here opens or closes an ad directly.
 */
#include "platform/sdk/AdOverlayView.h"

#include "platform/sdk/AdSdk.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

#include <cmath>
#include <string>

namespace engine {

namespace {
constexpr float kBannerHeight = 50;     // canvas units
constexpr float kCloseButtonSize = 56;  // canvas units
constexpr float kMargin = 16;           // canvas units

GameObject* widget(const char* name, Transform& parent) {
    GameObject* object = GameObject::create(name, &parent);
    object->addComponent<RectLayout>();
    return object;
}

Text* label(const char* name, Transform& parent, const std::string& text, int size) {
    GameObject* object = widget(name, parent);
    object->getComponent<RectLayout>()->stretchToParent();
    auto* t = object->addComponent<Text>(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // The label stretches over its whole parent, so it is kept out of raycasts; otherwise the X or
    // the banner caption could take presses meant for the button beneath.
    t->raycastTarget = false;
    return t;
}
} // namespace

void AdOverlayView::awake() {
    GameObject* canvasObject = GameObject::create("AdCanvas", &transform());
    auto* canvas = canvasObject->addComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    canvas->referenceResolution = {1280, 720};
    canvas->matchWidthOrHeight = 0.5f;

    GameObject* overlay = widget("AdOverlay", canvasObject->transform());
    overlay->getComponent<RectLayout>()->stretchToParent();
    overlay->addComponent<UiImage>()->color = Color(0.05f, 0.05f, 0.08f, 0.96f); // blocks the game's buttons
    title_ = label("Title", overlay->transform(), "", 40);
    countdown_ = label("Countdown", overlay->transform(), "", 28);
    // Title and countdown both fill the overlay with centred text; the offset keeps them from
    // being drawn on top of each other.
    countdown_->gameObject()->getComponent<RectLayout>()->anchoredPosition = {0, -60};

    GameObject* close = widget("Close", overlay->transform());
    auto* closeLayout = close->getComponent<RectLayout>();
    closeLayout->setAnchors({1, 1});
    // Anchor and pivot are both the top right corner, so the negative margins move the button
    // inwards: it covers 16 to 72 units from either edge.
    closeLayout->pivot = {1, 1};
    closeLayout->anchoredPosition = {-kMargin, -kMargin};
    closeLayout->sizeDelta = {kCloseButtonSize, kCloseButtonSize};
    auto* closeImage = close->addComponent<UiImage>();
    closeImage->shape = ImageShape::Ellipse;
    closeImage->color = Color(0.85f, 0.85f, 0.85f, 1);
    close->addComponent<Button>()->onClick.addListener([] { AdSdk::pressClose(); });
    label("X", close->transform(), "X", 28)->color = Color::black();
    overlay_ = overlay;

    GameObject* banner = widget("AdBanner", canvasObject->transform());
    auto* bannerLayout = banner->getComponent<RectLayout>();
    bannerLayout->anchorMin = {0, 0};
    bannerLayout->anchorMax = {1, 0};
    bannerLayout->pivot = {0.5f, 0};
    // The anchors already span the parent's width, so 0 adds nothing to it, while the height is
    // fixed.
    bannerLayout->sizeDelta = {0, kBannerHeight};
    banner->addComponent<UiImage>()->color = Color(0.95f, 0.8f, 0.2f, 1);
    banner->addComponent<Button>()->onClick.addListener([] { AdSdk::pressAd(); });
    label("Label", banner->transform(), "Ad banner (local stand-in)", 20)->color = Color::black();
    banner_ = banner;

    // Both start hidden until update() finds something to show.
    overlay->setActive(false);
    banner->setActive(false);
}

void AdOverlayView::update() {
    const AdOverlay open = AdSdk::overlay();
    if (GameObject* overlay = overlay_.get()) overlay->setActive(open.kind != AdOverlay::Kind::None);
    // The banner gives way while an overlay is open, even if AdSdk still reports it as visible.
    if (GameObject* banner = banner_.get()) banner->setActive(AdSdk::bannerVisible() && open.kind == AdOverlay::Kind::None);
    if (open.kind == AdOverlay::Kind::None || !title_ || !countdown_) return;
    const bool rewarded = open.kind == AdOverlay::Kind::Rewarded;
    title_->setText(rewarded ? "Rewarded video (local stand-in)" : "Advertisement (local stand-in)");
    if (!rewarded) {
        countdown_->setText("");
    } else if (open.secondsLeft > 0) {
        // Rounding up makes 4.2 read as 5 and 0.3 as 1, so the text never shows 0 seconds before
        // the reward is granted.
        countdown_->setText("Reward in " + std::to_string(static_cast<int>(std::ceil(open.secondsLeft))) +
                            " s - closing now gives no reward");
    } else {
        countdown_->setText("Reward granted - close to go back");
    }
}

} // namespace engine
