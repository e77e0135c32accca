#pragma once
// Lays skid marks behind the rear wheel while it slides under the rear brake:
// one decal per physics step, each turned to point back at the one before
// (the first mark of an attempt only records where it is).
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"

class BikeController;

class BikeSkid : public engine::Component {
public:
    engine::Ref<BikeController> linkToBike;       // the controller on this object, found at creation
    engine::Ref<engine::GameObject> skidMarkDecal; // template copied for each mark
    engine::WheelHit hit;                          // the rear wheel's last ground contact
    engine::Vector3 skidMarkPos;                   // world metres, the new mark
    engine::Quaternion rotationToLastSkidmark;
    engine::Vector3 lastSkidMarkPos;               // world metres; zero: no mark yet this attempt
    engine::Vector3 relativePos;                   // previous mark - new mark

    /// The rear wheel slides once the brake has taken its sideways grip below this.
    static constexpr float kSlidingStiffness = 0.5f;
    /// Marks are laid only above this speed, km/h.
    static constexpr float kMinSpeedKmh = 1.0f;
    /// Metres above the ground a mark floats, so it never fights the track's surface.
    static constexpr float kLift = 0.02f;

    const engine::FieldTable& fields() const override;
    void start() override;
    /// One mark per physics step while the rear wheel slides on the ground.
    void fixedUpdate() override;
};
