#pragma once
// The gift box in the garage: it drops into place while the garage shows,
// plays its effect when it lands, and on a tap opens and offers a video worth
// `coinVideo` coins. One tap is one video: further taps are ignored until the
// box has closed again (or the garage is left and shown again). Only a tap in
// the garage that reaches the box itself counts, not one on a widget over it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

#include <cstdint>

namespace engine {
class Animator;
class GameObject;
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
    static constexpr float kRestSpeed = 0.05f;     // metres per second: slower than this the box lies still

    int coinVideo = 500;
    uint32_t whattoHit = 0xFFFFFFFFu;              // layers the tap ray tests
    engine::Ref<engine::Animator> anim;            // states "open" and "close"
    engine::Ref<engine::ParticleSystem> effOpen;
    engine::Ref<engine::GameObject> keyButton;     // shown while the box lies still: keys and controllers open it
    bool isCheckAnim = false;                      // a tap is being handled
    float timer = 2;                               // seconds left before the box turns
    bool checkDown = false;                        // the landing effect has played

    void start() override;
    /// Resets while the garage is hidden, turns the box once, shows its key button while it lies
    /// still, and answers a tap on it.
    void update() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onDestroy() override;

    /// Opens the box and offers its video, as a tap on it does; nothing while a tap is being handled.
    void OpenGift();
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
