#pragma once
// A decoration that spins about the vertical axis at 100 degrees per second.
#include "platform/core/Component.h"
#include "platform/math/Vector3.h"

class Rotate : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 100;
    engine::Vector3 angle; // Euler degrees

    void start() override;
    void update() override;
    const engine::FieldTable& fields() const override;
};
