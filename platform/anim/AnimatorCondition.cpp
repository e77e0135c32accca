/*
 * Tests a parameter value, held as a float whatever its type: nonzero is true, Greater and Less
 * exclude the threshold itself, and Equals needs an exact match.
 */
#include "platform/anim/AnimatorCondition.h"

namespace engine {

bool AnimatorCondition::passes(float value) const {
    switch (mode) {
    case ConditionMode::IsTrue:
    case ConditionMode::Trigger: return value != 0;
    case ConditionMode::IsFalse: return value == 0;
    case ConditionMode::Greater: return value > threshold;
    case ConditionMode::Less: return value < threshold;
    case ConditionMode::Equals: return value == threshold;
    case ConditionMode::NotEqual: return value != threshold;
    }
    return false;
}

} // namespace engine
