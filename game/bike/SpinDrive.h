#pragma once
// The drive of a spinning level obstacle (the "torque" of a level's props): it
// turns its object while enabled. The rider's contacts only switch it on and
// off; the props make it turn.
#include "platform/core/Component.h"

class SpinDrive : public engine::Component {};
