/*
 * Copies one bike model's wheel numbers onto the wheel collider it is given, with no difference
 * between front and rear.
 */
#include "game/bike/BikeTuning.h"

#include "platform/physics/WheelCollider.h"

void BikeTuning::setUpWheel(engine::WheelCollider& wheel) const {
    wheel.setRadius(wheelRadius);
    wheel.setWheelMass(wheelMass);
    wheel.setSuspensionDistance(suspensionDistance);
    wheel.setSuspensionSpring(spring);
    wheel.setForwardFriction(forwardFriction);
    wheel.setSidewaysFriction(sidewaysFriction);
}
