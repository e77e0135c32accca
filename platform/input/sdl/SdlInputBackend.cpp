/*
 * Each SDL event passes through handle(), which filters it, converts its numbers and queues at
 * most one Input event; nothing here changes input state directly. Mouse positions are scaled from
 * window units by the sizes setSurface() stored, while touches need only the drawable size. Two
 * maps carry state between events: the small ids of the fingers now down, and the open controller
 * handles by instance id.
 */
#include "platform/input/sdl/SdlInputBackend.h"

#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// The negative side reaches -32768, slightly past -1 after the division, so the axis case clamps
// the result.
constexpr float kAxisMax = 32767.0f;  // SDL's full axis deflection

// SDL counts left, middle, right from 1, while Input has right as 1 and middle as 2. Extra buttons
// give -1, which handle() drops.
int mouseButton(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
    }
}

// SDL's controller mapping numbers buttons and axes in the order of ours.
static_assert(SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1 == static_cast<int>(GamepadButton::Count));
// handle() casts SDL's button and axis numbers straight to our enums, so a count that differs must
// stop the build.
static_assert(SDL_CONTROLLER_AXIS_TRIGGERRIGHT + 1 == static_cast<int>(GamepadAxis::Count));

} // namespace

SdlInputBackend::SdlInputBackend(Window& window) : window_(&window) {
    // A failure here is only logged, so keyboard, mouse and touch go on without controllers.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::warn("input: game controllers unavailable: ", SDL_GetError());
    }
    setSurface(window.width(), window.height(), window.drawableWidth(), window.drawableHeight());
    window.addEventListener([this](const SDL_Event& e) { handle(e); });
}

SdlInputBackend::~SdlInputBackend() {
    // The handles must be closed before the controller subsystem shuts down. A default-constructed
    // backend has no window and never started the subsystem, so it does not quit it either.
    for (auto& [id, controller] : controllers_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller));
    if (window_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Sizes are kept at 1 or more because toPixelX and toPixelY divide by the window size, and a size
// of 0 would break them.
void SdlInputBackend::setSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowWidth_ = std::max(1, windowWidth);
    windowHeight_ = std::max(1, windowHeight);
    drawableWidth_ = std::max(1, drawableWidth);
    drawableHeight_ = std::max(1, drawableHeight);
}

// With a window 800 wide and a drawable 1600 wide, x 100 becomes pixel 200.
float SdlInputBackend::toPixelX(float windowX) const {
    return windowX * static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_);
}

// Flips the axis as well as scaling it: with a window 600 high and a drawable 1200 high, y 0 (top)
// becomes 1200 and y 150 becomes 900.
float SdlInputBackend::toPixelY(float windowY) const {
    return static_cast<float>(drawableHeight_) - windowY * static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_);
}

// Gives the finger's small id, making one only when create is set; an unknown finger otherwise
// gets -1.
int SdlInputBackend::touchSlot(int64_t fingerId, bool create) {
    auto it = touchSlots_.find(fingerId);
    if (it != touchSlots_.end()) return it->second;
    if (!create) return -1;
    // The lowest id no finger holds: a phone's finger ids start at 0 and are reused the same way.
    int slot = 0;
    // Tries 0, 1, 2 and so on against the ids in use. With 0 and 2 taken, it passes over 0 and
    // leaves the loop at 1, before the increment.
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (const auto& [finger, used] : touchSlots_) taken = taken || used == slot;
        if (!taken) break;
    }
    touchSlots_[fingerId] = slot;
    return slot;
}

void SdlInputBackend::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Key repeats while a key is held are not new presses.
        if (e.key.repeat) return;
        // The name comes from the key symbol, which follows the keyboard layout, not from the
        // key's physical place.
        const auto key = keyFromName(SDL_GetKeyName(e.key.keysym.sym));
        if (!key) return;  // keys the game never names
        Input::queueEvent(e.type == SDL_KEYDOWN ? InputEvent::keyDown(*key) : InputEvent::keyUp(*key));
        return;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return;  // SDL's copy of a touch: the touch itself counts
        const int button = mouseButton(e.button.button);
        if (button < 0) return;
        const Vector2 at{toPixelX(static_cast<float>(e.button.x)), toPixelY(static_cast<float>(e.button.y))};
        Input::queueEvent(InputEvent::pointer(
            e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp, kMousePointerId, at, button));
        return;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return;
        Input::queueEvent(InputEvent::pointer(InputEventType::PointerMove, kMousePointerId,
                                              {toPixelX(static_cast<float>(e.motion.x)), toPixelY(static_cast<float>(e.motion.y))}));
        return;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Only a landing finger may claim an id.
        const int slot = touchSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
        if (slot < 0) return;  // a move or lift of a finger we never saw land
        // Touch positions come normalised to the window, 0..1 from the top-left.
        const Vector2 at{e.tfinger.x * static_cast<float>(drawableWidth_), (1 - e.tfinger.y) * static_cast<float>(drawableHeight_)};
        const InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                    : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                             : InputEventType::PointerMove;
        // The id is freed at once, but slot already holds a copy, so the lift below still goes out
        // under the right number.
        if (e.type == SDL_FINGERUP) touchSlots_.erase(e.tfinger.fingerId);
        Input::queueEvent(InputEvent::pointer(type, slot, at));
        return;
    }
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Without focus the window may not see the releases, so everything held is let go now.
            // Clearing the ids means a finger still on the glass is ignored until it lands again.
            Input::queueEvent(InputEvent::releaseAll());
            touchSlots_.clear();
        } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && window_) {
            // A backend built without a window keeps the sizes from its last setSurface() call.
            setSurface(window_->width(), window_->height(), window_->drawableWidth(), window_->drawableHeight());
        }
        return;
    case SDL_CONTROLLERDEVICEADDED:
        // Here the event's number is a device index, good only for opening; later events name the
        // controller by instance id, hence the map's key.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            controllers_[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c))] = c;
            Log::info("input: game controller '", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "unnamed", "' connected");
        }
        return;
    case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = controllers_.find(e.cdevice.which);
        if (it != controllers_.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            controllers_.erase(it);
        }
        // Sent even if no handle was found, so Input can drop whatever it holds for that id.
        Input::queueEvent(InputEvent::gamepadRemoved(e.cdevice.which));
        return;
    }
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis < kGamepadAxisCount) {
            Input::queueEvent(InputEvent::gamepadAxisEvent(e.caxis.which, static_cast<GamepadAxis>(e.caxis.axis),
                                                           std::clamp(static_cast<float>(e.caxis.value) / kAxisMax, -1.0f, 1.0f)));
        }
        return;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        // SDL numbers further buttons, such as paddles, after the D-pad; these have no
        // GamepadButton and are skipped.
        if (e.cbutton.button < kGamepadButtonCount) {
            Input::queueEvent(InputEvent::gamepadButtonEvent(e.cbutton.which, static_cast<GamepadButton>(e.cbutton.button),
                                                             e.type == SDL_CONTROLLERBUTTONDOWN));
        }
        return;
    default:
        return;
    }
}

} // namespace engine
