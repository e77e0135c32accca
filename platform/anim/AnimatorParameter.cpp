/*
 * Turns a parameter type into a fixed word for messages; a value outside the enum gives "?".
 */
#include "platform/anim/AnimatorParameter.h"

namespace engine {

const char* parameterTypeName(ParameterType type) {
    switch (type) {
    case ParameterType::Bool: return "bool";
    case ParameterType::Int: return "int";
    case ParameterType::Float: return "float";
    case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

} // namespace engine
