#pragma once
// The finish line: a trigger across the road. The first time the rider's body
// crosses it the run's clock stops, the banner shows the time, and three
// seconds later the menu loads. Later crossings (the wheels, a roll back over
// the line) change nothing.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace content {

class TestTrackHud;
class TestTrackRider;

class TestTrackFinish : public engine::Component {
public:
    static constexpr float kReturnDelay = 3.0f; // seconds of scaled time before the menu loads

    engine::Ref<TestTrackRider> rider;
    engine::Ref<TestTrackHud> hud;

    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;

    /// How many times the finish fired (0 or 1).
    int timesFired() const { return fired_; }

private:
    engine::Routine returnToMenu();

    int fired_ = 0;
};

} // namespace content
