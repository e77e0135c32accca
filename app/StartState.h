#pragma once
// The values the first scene reads when it starts (a level attempt's respawn
// point, its clock, the first-start flag, the player's input bindings), by "Class.field" name, as a
// recording keeps them: taken before the first scene loads, put back before a
// replay's first scene loads.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace flipline {

using StartValues = std::vector<std::pair<std::string, nlohmann::json>>;

/// The values as they are now.
StartValues captureStartState();
/// Sets the values; "" when done, else what was wrong (an unknown name, a value of the wrong kind).
std::string applyStartState(const StartValues& values);

} // namespace flipline
