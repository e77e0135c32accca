/*
 * Turns key names into codes and back through one table indexed by KeyCode, so a new key must take
 * the same position in the enum and the table.
 */
#include "platform/input/KeyCode.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace engine {
namespace {

// In KeyCode order.
constexpr std::array<std::string_view, kKeyCodeCount> kNames{
    "",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Up", "Down", "Left", "Right",
    "Space", "Escape", "Return", "Backspace", "Tab", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "Left Shift", "Right Shift", "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt",
};

bool equalNoCase(std::string_view a, std::string_view b) {
    // The size check comes first so that std::equal cannot read past b; the casts matter because
    // std::tolower is undefined for negative chars.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<KeyCode> keyFromName(std::string_view name) {
    if (name.empty()) return std::nullopt;
    if (equalNoCase(name, "AC Back")) return KeyCode::Escape;
    // Starts at 1 because slot 0 is the empty name of None; "a" matches slot 1 and gives
    // KeyCode::A.
    for (size_t i = 1; i < kNames.size(); ++i) {
        if (equalNoCase(name, kNames[i])) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

std::string_view keyName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kNames.size() ? kNames[i] : std::string_view();
}

} // namespace engine
