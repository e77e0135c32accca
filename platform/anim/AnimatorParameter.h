#pragma once
#include <string>

namespace engine {

enum class ParameterType : unsigned char { Bool, Int, Float, Trigger };

/// One parameter of a controller with the value every animator starts from.
struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0; // bools and triggers: 0 or 1; ints: a whole number
};

/// "bool", "int", "float" or "trigger", for messages.
const char* parameterTypeName(ParameterType type);

} // namespace engine
