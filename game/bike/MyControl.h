#pragma once
// A second finish detector: entering the finish ("Complete") ends the ride
// through the same gate as the rider's body and reports the finish after 3 s.
// The ending it wins is the whole finish (brakes, celebration, sounds, the
// finish count); losing to an earlier ending it does nothing.
#include "platform/core/Component.h"

class MyControl : public engine::Component {
public:
    static constexpr float kReportSeconds = 3.0f;   // from the finish to the result
    static constexpr float kStopbikeSeconds = 0.55f;

    /// The finish rule.
    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;

    /// Reports the finished level to the level play controller.
    void Complete();
    /// No effect.
    void Stopbike() {}

    const engine::MethodTable& methods() const override;
};
