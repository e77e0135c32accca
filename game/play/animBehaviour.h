#pragma once
// Attached to states of the menu's and the fail panel's animators: what runs
// when the state is left, by `currentAnimation`:
//   2  the weekly reward panel opens (once per run of the game), then the menu buttons show;
//   3  the menu's launch flag clears;
//   4  the animator's own object is switched off;
//   5  the fail panel swaps its revive offer (child 1) for the plain view (child 0), then cancel();
//   any other value does nothing. Entering a state does nothing.
#include "platform/anim/StateBehaviour.h"

#include <string>

class animBehaviour : public engine::StateBehaviour {
public:
    int currentAnimation = 0;

    enum Action { WeeklyReward = 2, EndLaunch = 3, SwitchOff = 4, PlainFailView = 5 };

    void onStateExit(engine::Animator& animator, const std::string& state) override;
};
