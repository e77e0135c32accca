/*
 * Reduces window events to one background flag in two steps: changeOf names the SDL event, then
 * backgroundAfter decides what that change means. Either step may answer with nothing, which
 * leaves the flag alone. Only a real flip of the flag reaches the callback.
 */
#include "platform/input/sdl/SdlAppLifecycle.h"

#include "platform/render/Window.h"

#include <SDL.h>

namespace engine {

SdlAppLifecycle::SdlAppLifecycle(Window& window, std::function<void(bool)> onBackground)
    : onBackground_(std::move(onBackground)) {
    // The listener keeps this object's address, so the object must stay in place while the window
    // can still call it.
    window.addEventListener([this](const SDL_Event& event) { handle(event); });
}

void SdlAppLifecycle::set(bool background) {
    // One trip can bring several events, such as will-enter and did-enter background; the second
    // finds the flag already set and stops here. The flag changes before the callback runs, so
    // inBackground() already gives the new answer inside it.
    if (background_ == background) return;
    background_ = background;
    if (onBackground_) onBackground_(background);
}

std::optional<bool> SdlAppLifecycle::backgroundAfter(Change change) {
    switch (change) {
    case Change::Minimized:
    case Change::Hidden:
    case Change::AppWillEnterBackground:
    case Change::AppDidEnterBackground: return true;
    case Change::Restored:
    case Change::Shown:
    case Change::Exposed:
    case Change::Maximized:
    case Change::AppWillEnterForeground:
    case Change::AppDidEnterForeground: return false;
    case Change::FocusLost:
    case Change::FocusGained: return std::nullopt; // switching windows is not leaving the screen
    }
    return std::nullopt;
}

namespace {
std::optional<SdlAppLifecycle::Change> changeOf(const SDL_Event& event) {
    using Change = SdlAppLifecycle::Change;
    switch (event.type) {
    case SDL_APP_WILLENTERBACKGROUND: return Change::AppWillEnterBackground;
    case SDL_APP_DIDENTERBACKGROUND: return Change::AppDidEnterBackground;
    case SDL_APP_WILLENTERFOREGROUND: return Change::AppWillEnterForeground;
    case SDL_APP_DIDENTERFOREGROUND: return Change::AppDidEnterForeground;
    // Window changes share this one type and carry their own code, which the second switch reads.
    case SDL_WINDOWEVENT: break;
    default: return std::nullopt;
    }
    switch (event.window.event) {
    case SDL_WINDOWEVENT_MINIMIZED: return Change::Minimized;
    case SDL_WINDOWEVENT_HIDDEN: return Change::Hidden;
    case SDL_WINDOWEVENT_RESTORED: return Change::Restored;
    case SDL_WINDOWEVENT_SHOWN: return Change::Shown;
    case SDL_WINDOWEVENT_EXPOSED: return Change::Exposed;
    case SDL_WINDOWEVENT_MAXIMIZED: return Change::Maximized;
    case SDL_WINDOWEVENT_FOCUS_LOST: return Change::FocusLost;
    case SDL_WINDOWEVENT_FOCUS_GAINED: return Change::FocusGained;
    default: return std::nullopt;
    }
}
} // namespace

void SdlAppLifecycle::handle(const SDL_Event& event) {
    if (auto change = changeOf(event)) {
        // The condition tests whether there is an answer, not the answer itself: a false must
        // still reach set() to bring the app back.
        if (auto background = backgroundAfter(*change)) set(*background);
    }
}

} // namespace engine
