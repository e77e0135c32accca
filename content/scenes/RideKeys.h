#pragma once
// The ride's keys and controller buttons as the HUD hints and the pause panel
// show them, for the device in use (the same table as the README's). The
// bindings themselves live in platform/input (ActionBindings); these are their
// shown names.
#include <array>

namespace content {

struct RideKey {
    const char* action;     // as the player reads it
    const char* keyboard;   // keys
    const char* controller; // game controller
};

inline constexpr std::array<RideKey, 7> kRideKeys{{
    {"Throttle", "Space / Up", "RT"},
    {"Brake", "S / Down", "LT"},
    {"Lean left", "A / Left", "Stick left"},
    {"Lean right", "D / Right", "Stick right"},
    {"Nitro", "Left Shift", "X / RB"},
    {"Jump", "W", "A"},
    {"Pause", "Escape", "B / Back"},
}};

} // namespace content
