#pragma once
// The revive offer (child 1 of the fail panel): for 8 s of scaled time the
// player may revive at the checkpoint with coins or a video; then, or on its
// close button, it gives way to the plain fail view. The countdown stands
// still while the game clock does (a revive video holds it at 0). The time
// left shows as a ring that empties and the whole seconds inside it; the close
// button comes up a moment after the offer, so a tap meant for the ride
// cannot dismiss it unseen.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace engine {
class Text;
class UiImage;
} // namespace engine

class FailPanelControler : public engine::Component {
public:
    float isTime = 4;                            // seconds left; set to kOfferSeconds when the offer opens
    engine::Ref<engine::GameObject> failPanel;   // the plain fail view
    engine::Ref<engine::GameObject> btnBack;     // the close button, hidden when the offer opens
    engine::Ref<engine::UiImage> countdownRing;  // filled by the share of the time left
    engine::Ref<engine::Text> countdownText;     // the whole seconds left, rounded up

    static constexpr float kOfferSeconds = 8.0f;
    static constexpr float kCloseButtonDelay = 1.5f; // seconds of the offer before its close button shows

    const engine::FieldTable& fields() const override;
    /// Opens the offer: the music stops, the fail sound plays, the countdown starts.
    void onEnable() override;
    /// The countdown; at its end the interstitial of a lost level, then CrossBack.
    void update() override;
    /// Closes the offer and shows the plain fail view.
    void CrossBack();

private:
    void showTimeLeft();

    const engine::MethodTable& methods() const override;
};
