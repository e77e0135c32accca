#pragma once
// A bouncing ball that throws the bike upwards when a part of the bike tagged
// "player" lands on it. The bike's wheels and box push from their side too
// (collide, CarBoxCheckDown); one contact launches the bike once, with the
// strongest of those pushes (BikePush).
#include "platform/core/Component.h"

class JumpingBallScrips : public engine::Component {
public:
    static constexpr float kForce = 100000; // newtons for one physics step

    void onCollisionEnter(const engine::Collision& collision) override;
};
