#pragma once
// The speed display on GameManager::speedoMeter: told at level start which bike
// to read. A scene without one rides all the same.
#include "platform/core/Component.h"

class BikeController;

class SpeedDisplay : public engine::Component {
public:
    /// The bike whose speed and RPM to show from now on (nullptr: none).
    virtual void linkToBike(BikeController* bike) = 0;
};
