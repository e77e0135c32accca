#pragma once
// Attached to a state of a menu animator: when the "launch" state is left the
// menu's launch sequence has ended.
#include "platform/anim/StateBehaviour.h"

#include <string>

class AnimatorBehaviour : public engine::StateBehaviour {
public:
    std::string animname; // the state it is attached to, as the controller names it

    void onStateExit(engine::Animator& animator, const std::string& state) override;
};
