#pragma once
// The command-line flags that shape a game (level, bike, clock, device values,
// ad settings) as a recording keeps them, and back.
#include "app/AppOptions.h"

#include <string>
#include <utility>
#include <vector>

namespace flipline {

using FlagList = std::vector<std::pair<std::string, std::string>>;

/// The shaping flags the options hold, as "--flag", "value" pairs (seed and scene are kept apart).
FlagList recordedFlags(const AppOptions& options);
/// Sets the options from recorded flags; "" when done, else the bad flag and why.
std::string applyRecordedFlags(const FlagList& flags, AppOptions& options);

} // namespace flipline
