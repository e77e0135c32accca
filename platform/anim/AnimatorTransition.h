#pragma once
#include "platform/anim/AnimatorCondition.h"

#include <vector>

namespace engine {

/// Timing of a transition.
struct TransitionTiming {
    /// Normalised time of the source state at which the transition may fire; < 0: no exit time.
    /// Below 1 on a looping state it fires as each loop passes it; otherwise once the state has reached it.
    float exitTime = -1;
    /// Crossfade length, seconds; 0 switches at once.
    float duration = 0;
    /// Any-state transitions only: may it restart the state it leads to while that state plays?
    bool canTransitionToSelf = false;
};

/// A move from one state (or from any state) to another when every condition holds.
struct AnimatorTransition {
    int from = -1; // state index, -1 for any state
    int to = -1;
    std::vector<AnimatorCondition> conditions;
    TransitionTiming timing;
};

} // namespace engine
