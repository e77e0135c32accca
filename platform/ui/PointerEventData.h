#pragma once
// One pointer (mouse or finger) as the UI sees it.
#include "platform/input/InputEvent.h"
#include "platform/math/Vector2.h"

namespace engine {

/// Pointer ids: the mouse is kMousePointer, fingers use their touch id (0 and up),
/// scripted taps use ids from kScriptedPointerBase.
constexpr int kMousePointer = kMousePointerId;
constexpr int kScriptedPointerBase = 1000;

enum class PointerPhase { Down, Move, Up, Cancel };  // Cancel: released without a click

struct PointerEventData {
    int pointerId = kMousePointer;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;  // screen pixels, origin bottom-left, +y up
};

} // namespace engine
