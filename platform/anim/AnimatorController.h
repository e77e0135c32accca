#pragma once
// The description an Animator runs: parameters, states and transitions. Built
// once (scene content or ClipLibrary), then shared read-only by every animator
// that uses it. Building checks names as it goes: a transition to a state that
// does not exist or a condition on a missing parameter is logged and dropped.
#include "platform/anim/AnimatorParameter.h"
#include "platform/anim/AnimatorState.h"
#include "platform/anim/AnimatorTransition.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AnimatorController {
public:
    /// An empty controller; the name appears in every message about it.
    explicit AnimatorController(std::string name);

    /// The controller's name.
    const std::string& name() const { return name_; }

    /// Adds a parameter and returns its index; a second one of the same name is logged and the first kept.
    int addParameter(std::string name, ParameterType type, float defaultValue = 0);
    /// Adds a state and returns its index; the first state added is the default one.
    int addState(std::string name, ClipPtr clip = nullptr, StateSettings settings = {});
    /// Makes a state the one animators start in; an unknown name is logged and changes nothing.
    bool setDefaultState(std::string_view name);
    /// A transition from one state to another; false (logged) when a name or condition is bad.
    bool addTransition(std::string_view from, std::string_view to, std::vector<AnimatorCondition> conditions,
                       TransitionTiming timing = {});
    /// A transition tried before any state's own, whatever state is playing.
    bool addAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                               TransitionTiming timing = {});
    /// Runs the behaviour when the state is entered and left.
    bool addBehaviour(std::string_view state, std::shared_ptr<StateBehaviour> behaviour);
    /// Calls the method by name on the animator's object each time the state is left.
    bool addExitMethod(std::string_view state, std::string method);

    /// Index of a state or parameter by exact name, or -1.
    int findState(std::string_view name) const;
    int findParameter(std::string_view name) const;
    /// Index of the state animators start in (-1 with no states).
    int defaultState() const { return defaultState_; }
    /// Number of states.
    size_t stateCount() const { return states_.size(); }
    /// The state at an index from findState() (0..stateCount()-1).
    const AnimatorState& state(int index) const { return states_[static_cast<size_t>(index)]; }
    /// Every parameter, in the order added.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    /// Transitions tried from whatever state plays, in order.
    const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }
    /// A state's own transitions, tried after the any-state ones, in order.
    const std::vector<AnimatorTransition>& transitionsFrom(int state) const {
        return fromState_[static_cast<size_t>(state)];
    }

private:
    bool checkConditions(std::vector<AnimatorCondition>& conditions, std::string_view what) const;
    bool checkTiming(const std::vector<AnimatorCondition>& conditions, const TransitionTiming& timing,
                     std::string_view what) const;
    AnimatorState* stateNamed(std::string_view name, std::string_view what);

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<std::vector<AnimatorTransition>> fromState_;
    std::vector<AnimatorTransition> anyState_;
    int defaultState_ = -1;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

} // namespace engine
