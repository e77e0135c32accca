#pragma once
// Game controller buttons and axes as the game names them, in the order of
// SDL's controller mapping (so the SDL backend converts by number). Names are
// what the bindings file uses: "A", "RightShoulder", "LeftTrigger", "LeftX".
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class GamepadButton : std::uint8_t {
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};

/// Sticks run -1..1 (x: -1 left, y: -1 up, as SDL reports them); triggers 0..1.
enum class GamepadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

inline constexpr std::size_t kGamepadButtonCount = static_cast<std::size_t>(GamepadButton::Count);
inline constexpr std::size_t kGamepadAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

/// The button with this name (any case); empty for an unknown name.
std::optional<GamepadButton> gamepadButtonFromName(std::string_view name);
/// The name of a button ("LeftShoulder").
std::string_view gamepadButtonName(GamepadButton button);
/// The axis with this name (any case); empty for an unknown name.
std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name);
/// The name of an axis ("RightTrigger").
std::string_view gamepadAxisName(GamepadAxis axis);
/// True for the two triggers, which rest at 0 and have no negative side.
constexpr bool isTrigger(GamepadAxis axis) {
    return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
}

} // namespace engine
