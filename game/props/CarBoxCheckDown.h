#pragma once
// On the bike box, the collider that stands for the bike's frame: it breaks the
// loose pieces it reaches (after a tenth of a second), is launched by jumping
// balls and plays the sounds placed along a level.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class CarBoxCheckDown : public engine::Component {
public:
    static constexpr float kBallForce = 200000;  // newtons for one physics step
    static constexpr float kBreakDelay = 0.1f;   // seconds before a reached piece comes loose

    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;

private:
    engine::Routine breakLater(engine::Ref<engine::GameObject> piece);
};
