#pragma once
// The "ride" section of the state dump: the level attempt as the ride bot and
// outside checks read it (fields in docs/automation.md). Null outside the
// gameplay scene.
#include <nlohmann/json.hpp>

namespace content::RideStateDump {

/// The section now.
nlohmann::json section();
/// Adds it to the state dump.
void registerSection();

} // namespace content::RideStateDump
