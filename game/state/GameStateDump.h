#pragma once
// The "statics" section of the state dump: GameConfig, MainMenu and
// GameManager fields by name.
#include <nlohmann/json.hpp>

namespace GameStateDump {
/// The three classes' statics as one JSON object.
nlohmann::json statics();
/// Adds the "statics" section to the state dump.
void registerSection();
} // namespace GameStateDump
