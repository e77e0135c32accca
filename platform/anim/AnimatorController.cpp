/*
 * Builds the description that an animator runs: parameters, states and transitions, which refer to
 * each other by index. Parameters and states must be added before the transitions that name them,
 * because names are resolved to indices at that moment. The add methods only append, so an index
 * once handed out stays valid. A transition that fails a check is logged and dropped whole, which
 * lets the animator use the stored indices without checking them again.
 */
#include "platform/anim/AnimatorController.h"

#include "platform/core/Log.h"

#include <cmath>

namespace engine {

namespace {

// Triggers accept IsTrue as well as Trigger, since both pass on a nonzero value.
bool modeFits(ConditionMode mode, ParameterType type) {
    switch (type) {
    case ParameterType::Bool: return mode == ConditionMode::IsTrue || mode == ConditionMode::IsFalse;
    case ParameterType::Trigger: return mode == ConditionMode::Trigger || mode == ConditionMode::IsTrue;
    case ParameterType::Int:
    // Relies on the enum order: Greater, Less, Equals and NotEqual must stay next to each other.
    case ParameterType::Float: return mode >= ConditionMode::Greater && mode <= ConditionMode::NotEqual;
    }
    return false;
}

} // namespace

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

// A duplicate name returns the existing index and ignores the new type and default.
int AnimatorController::addParameter(std::string name, ParameterType type, float defaultValue) {
    if (const int existing = findParameter(name); existing >= 0) {
        Log::warn("controller '", name_, "': parameter '", name, "' added twice; the first is kept");
        return existing;
    }
    // Defaults are brought to the form the type uses: triggers start unset, a bool of 5 becomes 1,
    // and an int of 2.7 becomes 2.
    if (type == ParameterType::Trigger) defaultValue = 0;
    if (type == ParameterType::Bool) defaultValue = defaultValue != 0 ? 1.0f : 0.0f;
    if (type == ParameterType::Int) defaultValue = std::trunc(defaultValue);
    parameters_.push_back({std::move(name), type, defaultValue});
    return static_cast<int>(parameters_.size() - 1);
}

int AnimatorController::addState(std::string name, ClipPtr clip, StateSettings settings) {
    if (const int existing = findState(name); existing >= 0) {
        Log::warn("controller '", name_, "': state '", name, "' added twice; the first is kept");
        return existing;
    }
    // Written as a negation so that NaN, which fails every comparison, is also taken as 0.
    if (!(settings.speed >= 0)) {
        Log::warn("controller '", name_, "': state '", name, "' speed ", settings.speed, " taken as 0");
        settings.speed = 0;
    }
    states_.push_back({std::move(name), std::move(clip), settings, {}, {}});
    // fromState_ holds the outgoing transitions by state index, so it must grow together with
    // states_.
    fromState_.emplace_back();
    // The first state added is the default until setDefaultState() picks another.
    if (defaultState_ < 0) defaultState_ = 0;
    return static_cast<int>(states_.size() - 1);
}

// The state must already exist; on failure the previous default stays.
bool AnimatorController::setDefaultState(std::string_view name) {
    const int index = findState(name);
    if (index < 0) {
        Log::error("controller '", name_, "': no state '", name, "' to start in");
        return false;
    }
    defaultState_ = index;
    return true;
}

// Also writes parameterIndex into the conditions, which the animator later uses to look up values.
// It stops at the first bad one.
bool AnimatorController::checkConditions(std::vector<AnimatorCondition>& conditions, std::string_view what) const {
    for (AnimatorCondition& c : conditions) {
        c.parameterIndex = findParameter(c.parameter);
        if (c.parameterIndex < 0) {
            Log::error("controller '", name_, "': ", what, " tests parameter '", c.parameter,
                       "' which does not exist; transition dropped");
            return false;
        }
        const ParameterType type = parameters_[static_cast<size_t>(c.parameterIndex)].type;
        if (!modeFits(c.mode, type)) {
            Log::error("controller '", name_, "': ", what, " tests ", parameterTypeName(type), " parameter '",
                       c.parameter, "' in a way that type cannot be tested; transition dropped");
            return false;
        }
    }
    return true;
}

bool AnimatorController::checkTiming(const std::vector<AnimatorCondition>& conditions, const TransitionTiming& timing,
                                     std::string_view what) const {
    // Such a transition would hold on every frame and leave its state at once.
    if (conditions.empty() && timing.exitTime < 0) {
        Log::error("controller '", name_, "': ", what, " has neither a condition nor an exit time; dropped");
        return false;
    }
    // An infinite duration would never finish its blend, and a NaN exit time would never compare
    // as reached. Any finite negative exit time is fine here and means none.
    if (!std::isfinite(timing.duration) || timing.duration < 0 || !std::isfinite(timing.exitTime)) {
        Log::error("controller '", name_, "': ", what, " has a bad duration or exit time; dropped");
        return false;
    }
    return true;
}

bool AnimatorController::addTransition(std::string_view from, std::string_view to,
                                       std::vector<AnimatorCondition> conditions, TransitionTiming timing) {
    const std::string what = "transition '" + std::string(from) + "' -> '" + std::string(to) + "'";
    const int a = findState(from);
    const int b = findState(to);
    if (a < 0 || b < 0) {
        Log::error("controller '", name_, "': ", what, ": no state '", a < 0 ? from : to, "'; dropped");
        return false;
    }
    // The conditions are checked first because that fills in their indices; nothing is stored
    // until both checks pass.
    if (!checkConditions(conditions, what) || !checkTiming(conditions, timing, what)) return false;
    timing.canTransitionToSelf = true; // an explicit self-transition means it
    fromState_[static_cast<size_t>(a)].push_back({a, b, std::move(conditions), timing});
    return true;
}

// Unlike addTransition(), this keeps the caller's canTransitionToSelf, as the target may be the
// very state that is playing. The source index is -1.
bool AnimatorController::addAnyStateTransition(std::string_view to, std::vector<AnimatorCondition> conditions,
                                               TransitionTiming timing) {
    const std::string what = "transition from any state -> '" + std::string(to) + "'";
    const int b = findState(to);
    if (b < 0) {
        Log::error("controller '", name_, "': ", what, ": no state '", to, "'; dropped");
        return false;
    }
    if (!checkConditions(conditions, what) || !checkTiming(conditions, timing, what)) return false;
    anyState_.push_back({-1, b, std::move(conditions), timing});
    return true;
}

// The pointer leads into states_, so use it before adding another state.
AnimatorState* AnimatorController::stateNamed(std::string_view name, std::string_view what) {
    const int index = findState(name);
    if (index < 0) {
        Log::error("controller '", name_, "': no state '", name, "' to attach ", what, " to");
        return nullptr;
    }
    return &states_[static_cast<size_t>(index)];
}

// An unknown state is logged, a null behaviour is refused silently. The behaviour belongs to the
// controller, so animators running the same controller share it; its hooks are told which animator
// called.
bool AnimatorController::addBehaviour(std::string_view state, std::shared_ptr<StateBehaviour> behaviour) {
    AnimatorState* s = stateNamed(state, "a behaviour");
    if (!s || !behaviour) return false;
    s->behaviours.push_back(std::move(behaviour));
    return true;
}

// Methods are sent in the order added, after the state's behaviours have run their exit hooks. An
// empty name is refused without a message.
bool AnimatorController::addExitMethod(std::string_view state, std::string method) {
    AnimatorState* s = stateNamed(state, "exit method '" + method + "'");
    if (!s || method.empty()) return false;
    s->exitMethods.push_back(std::move(method));
    return true;
}

// An exact, case-sensitive search from the front; -1 means not found. Names are unique because
// addState() refuses duplicates.
int AnimatorController::findState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i) {
        if (states_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::findParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (parameters_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

} // namespace engine
