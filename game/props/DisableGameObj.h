#pragma once
// Hides its object oldTime seconds after each time it is shown; showing it
// again starts the delay over. Runs on frame time.
#include "platform/core/Component.h"

class DisableGameObj : public engine::Component {
public:
    float oldTime = 1; // seconds from showing to hiding
    float isTime = 0;  // seconds left

    const engine::FieldTable& fields() const override;
    void onEnable() override;
    void update() override;
};
