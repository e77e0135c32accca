#pragma once
// The garage's turntable: turns its object slowly about the vertical axis so
// the bike on it shows every side while the player reads its details.
#include "platform/core/Component.h"

class Turntable : public engine::Component {
public:
    float degreesPerSecond = 18; // a full turn in 20 s: slow enough to read the bike by

    void update() override;
    const engine::FieldTable& fields() const override;
};
