#pragma once
// What a finish may offer beside the result's buttons: the rate-us prompt
// (ratesUsPanel, RatesUsView) and the try-bike offer (UnLockBikePanel,
// UnlockBikeCompleteView). Both are drawn over the result and start hidden.
namespace engine {
class GameObject;
}

namespace content {

struct OfferScreens {
    engine::GameObject* rateUs = nullptr;   // ratesUsPanel
    engine::GameObject* tryBike = nullptr;  // UnLockBikePanel

    static OfferScreens build(engine::GameObject* canvas);
};

} // namespace content
