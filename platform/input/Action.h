#pragma once
// What the rider asks for, whatever device it comes from. Each action reads
// 0..1; lean is the pair LeanRight - LeanLeft (Input::lean(), -1..1). Names are
// what the bindings file uses ("throttle", "leanLeft").
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class Action : std::uint8_t { Throttle, Brake, Nitro, LeanLeft, LeanRight, Jump, Back, Count };

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

/// The action with this name (exact case, as the bindings file writes it); empty for an unknown name.
std::optional<Action> actionFromName(std::string_view name);
/// The name of an action ("leanLeft").
std::string_view actionName(Action action);

} // namespace engine
