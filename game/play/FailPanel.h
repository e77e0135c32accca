#pragma once
// The fail panel's side of a crash: GameManager::levelFailed reaches the
// FailPanel on LevelFailedPanel, if the scene gives it one. The crash handling
// opens the panel by activating it; this call is for content that wants more.
#include "platform/core/Component.h"

class FailPanel : public engine::Component {
public:
    virtual void levelFailed() = 0;
};
