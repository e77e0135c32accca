#pragma once
// The try-bike offer after a finished level (a panel of the gameplay scene):
// each opening moves the offer on to the next bike of 1..6 that is not owned
// (closing at once when every one is), and a watched video rides that bike in
// the next level. Either answer goes on to the next level exactly once per
// opening, however often its buttons are pressed or videos close.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class UnlockBikeCompleteView : public engine::Component {
public:
    static constexpr int kFirstOffer = 1; // bike indices offered, in turn
    static constexpr int kLastOffer = 6;

    engine::Ref<engine::GameObject> btnCross; // the close button, shown after isTime
    float isTime = 3;                         // seconds left before the close button shows
    int oldBike = 0;                          // the offer when the panel opened

    /// Moves the offer on past owned bikes, or closes when every one is owned.
    void onEnable() override;
    void update() override;
    void onDestroy() override;

    /// Rides the offered bike in the next level, for a video.
    void YesClick();
    /// Goes on to the next level on the current bike.
    void NoClick();
    void CloseClick();
    void OnAdsComplete(bool isDone);

    /// The bike on offer (stored "VideoTryBike", read as 1 when outside 1..6).
    static int offeredBike();

    const engine::MethodTable& methods() const override;
    const engine::FieldTable& fields() const override;

private:
    static int advance(int offer);
    void goOn();

    bool answered_ = false; // this opening went on to the next level already
};
