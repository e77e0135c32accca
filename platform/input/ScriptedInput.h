#pragma once
// The headless backend: the script runner and tests press keys and touch the
// screen through it. Everything goes through Input's event queue, so it takes
// effect at the next Input::beginFrame(), exactly like the SDL backend.
#include "platform/input/InputEvent.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

namespace engine {

class ScriptedInput {
public:
    /// Queues one event as a backend reported it (a replay feeding back a recording).
    static void send(const InputEvent& event);
    /// Presses a key.
    static void keyDown(KeyCode key);
    /// Releases a key.
    static void keyUp(KeyCode key);
    /// Presses and releases a key: down for one frame, up the frame after.
    static void keyTap(KeyCode key);
    /// Puts finger `id` (or the mouse's button 0 with kMousePointerId) down at `position` pixels.
    static void pointerDown(int id, Vector2 position);
    /// Moves finger `id` or the mouse to `position`.
    static void pointerMove(int id, Vector2 position);
    /// Lifts finger `id` (or mouse button 0) at `position`.
    static void pointerUp(int id, Vector2 position);
    /// Down and, one frame later, up at the same place.
    static void pointerTap(int id, Vector2 position);
};

} // namespace engine
