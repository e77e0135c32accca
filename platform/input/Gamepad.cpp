/*
 * Converts controller buttons and axes to and from their names through two tables indexed by enum
 * value. A name is looked up by scanning its table without regard to case; a value indexes the
 * table directly.
 */
#include "platform/input/Gamepad.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// In enum order.
constexpr std::array<std::string_view, kGamepadButtonCount> kButtonNames{
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder", "RightShoulder",
    "DPadUp", "DPadDown", "DPadLeft", "DPadRight",
};
// An entry's position is its enum value: GamepadAxis::LeftTrigger is 4, and so is its place here.
constexpr std::array<std::string_view, kGamepadAxisCount> kAxisNames{
    "LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger",
};

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because std::tolower is undefined for most negative char
               // values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

template <class E, size_t N> std::optional<E> find(const std::array<std::string_view, N>& names, std::string_view name) {
    for (size_t i = 0; i < N; ++i) {
        if (equalNoCase(name, names[i])) return static_cast<E>(i);
    }
    return std::nullopt;
}

} // namespace

std::optional<GamepadButton> gamepadButtonFromName(std::string_view name) {
    return find<GamepadButton>(kButtonNames, name);
}

std::string_view gamepadButtonName(GamepadButton button) {
    auto i = static_cast<size_t>(button);
    // Count and anything above it have no entry and give an empty view.
    return i < kButtonNames.size() ? kButtonNames[i] : std::string_view();
}

std::optional<GamepadAxis> gamepadAxisFromName(std::string_view name) { return find<GamepadAxis>(kAxisNames, name); }

std::string_view gamepadAxisName(GamepadAxis axis) {
    auto i = static_cast<size_t>(axis);
    return i < kAxisNames.size() ? kAxisNames[i] : std::string_view();
}

} // namespace engine
