#pragma once
// The drive of a spinning level obstacle (the props' `torque` is one): it turns
// its object while enabled. The rider's contacts only switch it on and off.
#include "platform/core/Component.h"

class SpinDrive : public engine::Component {};
