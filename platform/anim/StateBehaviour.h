#pragma once
// Code attached to a state of a controller; the animator calls it when the
// state is entered and when it is left. One behaviour object serves every
// animator that uses the controller, so it keeps no per-animator state: all it
// needs arrives as arguments.
#include <string>

namespace engine {

class Animator;

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    /// The animator has entered the state.
    virtual void onStateEnter(Animator& /*animator*/, const std::string& /*state*/) {}
    /// The animator has left the state (a transition finished, play() moved away, or it restarted).
    virtual void onStateExit(Animator& /*animator*/, const std::string& /*state*/) {}
};

} // namespace engine
