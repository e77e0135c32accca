#pragma once
// What the ad stand-in looks like in the window: a full-screen overlay with a
// countdown and a close button for a rewarded video, an overlay with a close
// button for an interstitial, and a strip at the bottom for the banner. It
// follows AdSdk::overlay() and bannerVisible() every frame (also at time
// scale 0, while a video stops the game).
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {

class Text;

class AdOverlayView : public Component {
public:
    /// Builds its canvas under its own object.
    void awake() override;
    /// Shows what the stand-in has open.
    void update() override;

    /// Draws above every game canvas.
    static constexpr int kSortingOrder = 1000;

private:
    Ref<GameObject> overlay_;
    Ref<Text> title_;
    Ref<Text> countdown_;
    Ref<GameObject> banner_;
};

} // namespace engine
