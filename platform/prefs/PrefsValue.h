#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace engine {

/// One stored value: every key holds either a 32-bit int or a text.
using PrefsValue = std::variant<std::int32_t, std::string>;

} // namespace engine
