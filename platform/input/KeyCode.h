#pragma once
// Keyboard keys the game and the scripts name. Names are SDL's key names
// ("Up", "Space", "Left Shift", "F11", "W"), so the SDL backend can map a key
// with keyFromName(SDL_GetKeyName(sym)) and scripts use the same words.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

enum class KeyCode : std::uint8_t {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Up, Down, Left, Right,
    Space, Escape, Return, Backspace, Tab, Delete, Insert, Home, End, PageUp, PageDown,
    LeftShift, RightShift, LeftCtrl, RightCtrl, LeftAlt, RightAlt,
    Count
};

/// Number of key codes, for tables indexed by KeyCode.
inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

/// The key with this SDL name (letters in either case; "AC Back", the phone back button,
/// is Escape); empty for an unknown name.
std::optional<KeyCode> keyFromName(std::string_view name);
/// The SDL name of a key ("Left Shift"); "" for None.
std::string_view keyName(KeyCode key);

} // namespace engine
