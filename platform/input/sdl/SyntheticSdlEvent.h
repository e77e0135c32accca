#pragma once
// SDL events made from plain values, for replaying recorded input and for
// tests that drive SdlInputBackend without a real device. Keeps SDL's header
// out of the code that builds them.
#include <cstdint>

union SDL_Event;

namespace engine {

class SyntheticSdlEvent {
public:
    /// Key press or release of the key with that SDL name ("Up", "Space", "W").
    static SyntheticSdlEvent key(bool down, const char* keyName, bool repeat = false);
    /// Mouse button (1 left, 2 middle, 3 right, SDL's numbering) at window coordinates.
    static SyntheticSdlEvent mouseButton(bool down, int sdlButton, int x, int y, bool fromTouch = false);
    static SyntheticSdlEvent mouseMove(int x, int y);
    /// Finger 0 = down, 1 = move, 2 = up, at 0..1 window coordinates from the top-left.
    static SyntheticSdlEvent finger(int phase, int64_t fingerId, float x, float y);
    /// Controller axis by SDL number (0 left x .. 4 left trigger, 5 right trigger), value -32768..32767.
    static SyntheticSdlEvent controllerAxis(int axis, int value);
    /// Controller button by SDL number (0 A, 1 B, 2 X, ...).
    static SyntheticSdlEvent controllerButton(bool down, int button);
    static SyntheticSdlEvent focusLost();

    const SDL_Event& get() const;

private:
    SyntheticSdlEvent();
    SDL_Event& event();
    alignas(8) unsigned char storage_[64];
};

} // namespace engine
