#pragma once
// The gift box in the garage: it drops into place while the garage shows,
// plays its effect when it lands, and on a tap opens and offers a video worth
// `coinVideo` coins. One tap is one video: further taps are ignored until the
// box has closed again (or the garage is left and shown again).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {
class Animator;
class ParticleSystem;
} // namespace engine

class GiftControler : public engine::Component {
public:
    static constexpr float kMass = 0.01f;          // kilograms: light enough to settle without a bounce
    static constexpr float kTapReach = 100;        // metres
    static constexpr float kDropDelay = 2;         // seconds before the box falls
    static constexpr float kTurnDelay = 2;         // seconds before it turns to face the garage
    static constexpr float kOpenEffectDelay = 1;   // seconds
    static constexpr float kPopupDelay = 2;        // seconds from the paid video to the popup
    static constexpr float kCloseDelay = 3;        // seconds from the popup to the box closing

    int coinVideo = 500;
    uint32_t whattoHit = 0xFFFFFFFFu;              // layers the tap ray tests
    engine::Ref<engine::Animator> anim;            // states "open" and "close"
    engine::Ref<engine::ParticleSystem> effOpen;
    bool isCheckAnim = false;                      // a tap is being handled
    float timer = 2;                               // seconds left before the box turns
    bool checkDown = false;                        // the landing effect has played

    void start() override;
    /// Resets while the garage is hidden, turns the box once, and answers a tap on it.
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onDestroy() override;

    void WatchVideoReward(int adsCoin);
    void OnAdsComplete(bool isDone);
    /// Adds coins to the stored balance (refused when it would overflow).
    void AddCoin(int coin);

    const engine::FieldTable& fields() const override;

private:
    void reset();
    engine::Routine AddRigitbody();
    engine::Routine DelayAnim();
    engine::Routine DelayCloseAnim();
    void playOpenEffect();

    engine::RoutineHandle drop_ = 0;
};
