#pragma once
// Restarts after a trip to the background: the scene when the resume arrives
// first, the whole game (splash scene) when the focus does. Survives scene loads.
#include "platform/core/Component.h"

class PauseAppControler : public engine::Component {
public:
    bool isPaused = false;
    int isCheck = 0; // 1: went to the background, return not yet handled

    /// Keeps its object across scene loads.
    void awake() override;
    void onApplicationFocus(bool hasFocus) override;
    void onApplicationPause(bool pauseStatus) override;
};
