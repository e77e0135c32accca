#pragma once
// Starts the outside services: the ads manager, then the social service; passes
// the application's pause and resume on to the ad service. Survives scene loads.
#include "platform/core/Component.h"

class CommonService : public engine::Component {
public:
    /// Keeps its object across scene loads.
    void awake() override;
    /// InitComponent.
    void start() override;
    /// Passes the pause flag to the ad service.
    void onApplicationPause(bool paused) override;

private:
    void InitComponent();
    void OnInitComplete();
};
