#pragma once
#include <string>

namespace engine {

enum class ConditionMode : unsigned char { IsTrue, IsFalse, Greater, Less, Equals, NotEqual, Trigger };

/// One test a transition needs. Bool parameters take IsTrue / IsFalse, ints and
/// floats the comparisons against `threshold`, triggers Trigger (and are
/// consumed by the transition that fires on them).
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::IsTrue;
    float threshold = 0;
    int parameterIndex = -1; // filled in by the controller

    /// Shorthands for each test, named after the mode.
    static AnimatorCondition isTrue(std::string p) { return {std::move(p), ConditionMode::IsTrue}; }
    static AnimatorCondition isFalse(std::string p) { return {std::move(p), ConditionMode::IsFalse}; }
    static AnimatorCondition trigger(std::string p) { return {std::move(p), ConditionMode::Trigger}; }
    static AnimatorCondition greater(std::string p, float v) { return {std::move(p), ConditionMode::Greater, v}; }
    static AnimatorCondition less(std::string p, float v) { return {std::move(p), ConditionMode::Less, v}; }
    static AnimatorCondition equals(std::string p, float v) { return {std::move(p), ConditionMode::Equals, v}; }
    static AnimatorCondition notEqual(std::string p, float v) { return {std::move(p), ConditionMode::NotEqual, v}; }

    /// True when `value` (the parameter's current value) passes.
    bool passes(float value) const;
};

} // namespace engine
