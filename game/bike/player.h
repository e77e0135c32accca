#pragma once
// A crash detector for a solid part of the bike: any collision with a foreign
// object ends the ride as a crash, through the same gate as the rider's body,
// so a contact after the finish (or after another crash) changes nothing.
// Launch pads ("punch"), the bike's and the rider's own layers and the tyres'
// ground contacts never count.
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

class player : public engine::Component {
public:
    /// The crash rule.
    void onCollisionEnter(const engine::Collision& collision) override;

    /// Reports a failed level (which has no effect of its own).
    void Fail();
    /// Waits 4 s, then opens the fail panel.
    engine::Routine Failgame();

    const engine::MethodTable& methods() const override;
};
