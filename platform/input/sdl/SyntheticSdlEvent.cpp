/*
 * Builds SDL events inside a plain byte array, so callers need only the forward declaration of
 * SDL_Event. Each static maker starts from a zeroed object, sets the type and the fields that
 * matter for it, and returns the whole by value. The result is read through get() and can go to
 * anything that takes an SDL event.
 */
#include "platform/input/sdl/SyntheticSdlEvent.h"

#include <SDL.h>

#include <cstring>

namespace engine {

// The header fixes the array at 64 bytes without seeing SDL's type, so a larger SDL_Event has to
// fail here at compile time.
static_assert(sizeof(SDL_Event) <= 64, "the storage holds one SDL_Event");

// Fields a maker leaves out read as 0; controller events, for example, come from controller 0.
SyntheticSdlEvent::SyntheticSdlEvent() { std::memset(storage_, 0, sizeof(storage_)); }

// The reference points into this object and is good only while the object lives.
const SDL_Event& SyntheticSdlEvent::get() const { return *reinterpret_cast<const SDL_Event*>(storage_); }

SDL_Event& SyntheticSdlEvent::event() { return *reinterpret_cast<SDL_Event*>(storage_); }

SyntheticSdlEvent SyntheticSdlEvent::key(bool down, const char* keyName, bool repeat) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.repeat = repeat ? 1 : 0;
    // An unknown name gives SDL's unknown key, whose own name is empty, so SdlInputBackend drops
    // the event.
    e.key.keysym.sym = SDL_GetKeyFromName(keyName);
    e.key.keysym.scancode = SDL_GetScancodeFromKey(e.key.keysym.sym);
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::mouseButton(bool down, int sdlButton, int x, int y, bool fromTouch) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = static_cast<Uint8>(sdlButton);
    e.button.x = x;
    e.button.y = y;
    // The touch id makes SdlInputBackend ignore the click as a copy of a touch.
    e.button.which = fromTouch ? SDL_TOUCH_MOUSEID : 0;
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::mouseMove(int x, int y) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::finger(int phase, int64_t fingerId, float x, float y) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    // Any phase other than 0 or 1 counts as a lift.
    e.type = phase == 0 ? SDL_FINGERDOWN : phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.fingerId = fingerId;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::controllerAxis(int axis, int value) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(value);
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::controllerButton(bool down, int button) {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.button = static_cast<Uint8>(button);
    return out;
}

SyntheticSdlEvent SyntheticSdlEvent::focusLost() {
    SyntheticSdlEvent out;
    SDL_Event& e = out.event();
    e.type = SDL_WINDOWEVENT;
    // SdlInputBackend answers this by releasing everything, while SdlAppLifecycle keeps its
    // background flag.
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    return out;
}

} // namespace engine
