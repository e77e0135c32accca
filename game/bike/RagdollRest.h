#pragma once
// On the crash ragdoll: once every limb has been nearly still for a moment,
// puts all of them to sleep together, so a rider lying on the track stops
// twitching where its joints and the ground push against each other. Anything
// that strikes a sleeping limb wakes it, and the watch starts again.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"

class RagdollRest : public engine::Component {
public:
    float restSpeed = 0.4f;   // m/s: every limb slower than this ...
    float restSpin = 1.5f;    // rad/s: ... and turning slower than this ...
    float restSeconds = 0.5f; // ... for this long, and the rider lies still

    const engine::FieldTable& fields() const override;
    void fixedUpdate() override;

    /// Seconds every limb has been slow (0 while any moves, or once all sleep).
    float stillFor() const { return still_; }

private:
    float still_ = 0; // seconds
};
