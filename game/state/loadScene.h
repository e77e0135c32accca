#pragma once
// Loads the next scene of the build list after LoadingTime seconds.
#include "platform/core/Component.h"

class loadScene : public engine::Component {
public:
    float LoadingTime = 0; // seconds, set in the scene

    /// Schedules load after LoadingTime.
    void start() override;
    /// Loads the scene after the active one.
    void load();

    const engine::MethodTable& methods() const override;
};
