#pragma once
// The result panel's side of the finish: GameManager::levelComplete hands the
// finished ride to the LevelResult on LevelCompletepanel. Without one the ride
// just ends: the timer stops and shows the time ridden.
#include "platform/core/Component.h"

class LevelResult : public engine::Component {
public:
    /// The finish handling reached the end of the ride; called once per attempt.
    virtual void levelComplete() = 0;
};
