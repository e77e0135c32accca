/*
 * Keeps one table of input types and their words and searches it in both directions, so a word
 * written for a type reads back as that type. The other constants name lines that are not input
 * events, and the predicates group types whose lines carry the same fields.
 */
#pragma once
// The words a recording's event lines use, shared by the reader and the writer.
// Internal to platform/record.
#include "platform/input/InputEvent.h"

#include <optional>
#include <string_view>

namespace engine::recording_words {

inline constexpr std::string_view kMagic = "flipline-recording";

struct InputWord {
    InputEventType type;
    std::string_view word;
};

// Both lookups stop at the first match, so each type and each word may stand here only once; a
// second entry further down would not be found.
inline constexpr InputWord kInputWords[] = {
    {InputEventType::KeyDown, "key-down"},
    {InputEventType::KeyUp, "key-up"},
    {InputEventType::PointerDown, "pointer-down"},
    {InputEventType::PointerMove, "pointer-move"},
    {InputEventType::PointerUp, "pointer-up"},
    {InputEventType::PointerCancel, "pointer-cancel"},
    {InputEventType::ReleaseAll, "release-all"},
    {InputEventType::GamepadButtonDown, "pad-down"},
    {InputEventType::GamepadButtonUp, "pad-up"},
    {InputEventType::GamepadAxisMove, "pad-axis"},
    {InputEventType::GamepadRemoved, "pad-removed"},
};

inline constexpr std::string_view kBackground = "background";
inline constexpr std::string_view kForeground = "foreground";
inline constexpr std::string_view kScreen = "screen";
inline constexpr std::string_view kPose = "pose";
inline constexpr std::string_view kFrames = "frames";
inline constexpr std::string_view kEnd = "end";

// A type without an entry gives an empty view, so its line would carry no word.
inline std::string_view wordOf(InputEventType type) {
    for (const InputWord& w : kInputWords) {
        if (w.type == type) return w.word;
    }
    return {};
}

// The match is exact, case included: "Key-Down" gives nullopt.
inline std::optional<InputEventType> inputTypeOf(std::string_view word) {
    for (const InputWord& w : kInputWords) {
        if (w.word == word) return w.type;
    }
    return std::nullopt;
}

inline bool isKeyEvent(InputEventType type) { return type == InputEventType::KeyDown || type == InputEventType::KeyUp; }

inline bool isPointerEvent(InputEventType type) {
    return type == InputEventType::PointerDown || type == InputEventType::PointerMove || type == InputEventType::PointerUp ||
           type == InputEventType::PointerCancel;
}

inline bool isGamepadButtonEvent(InputEventType type) {
    return type == InputEventType::GamepadButtonDown || type == InputEventType::GamepadButtonUp;
}

} // namespace engine::recording_words
