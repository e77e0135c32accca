#pragma once
// Hands the riding rider's animation what the rider does each frame: the lean
// keys and mass shift as forward or back lean, the throttle as a tuck, the
// reverse gear as a look back, and the crash, which throws the ragdoll.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"
#include "platform/kit/RiderAnimation.h"

class BikeController;

class RiderPose : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;       // the controller on this object, found at creation
    engine::Ref<engine::RiderAnimation> rider;    // the riding rider's animation

    const engine::FieldTable& fields() const override;
    void start() override;
    /// Runs before the rider's own update poses the limbs (the bike's object comes first).
    void update() override;

    /// The rider's inputs for this state of the bike.
    static engine::RiderInputs inputsOf(const BikeController& bike);
};
