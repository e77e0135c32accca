#pragma once
// Maps the window's SDL events to the app's trips to the background.
// A phone pauses the app when it leaves the screen; on a desktop that is the
// window being minimised or hidden (and SDL's own background events where a
// platform sends them). A plain keyboard-focus change, such as clicking
// another window, is NOT a trip to the background: otherwise every switch
// would restart the game's scene.
#include <functional>
#include <optional>

union SDL_Event;

namespace engine {

class Window;

class SdlAppLifecycle {
public:
    /// What happened to the window or app, in our own words.
    enum class Change {
        Minimized, Hidden, Restored, Shown, Exposed, Maximized, FocusLost, FocusGained,
        AppWillEnterBackground, AppDidEnterBackground, AppWillEnterForeground, AppDidEnterForeground,
    };
    /// Whether the app is in the background after the change; empty when it says nothing about that.
    static std::optional<bool> backgroundAfter(Change change);

    /// `onBackground(true)` when the app leaves the screen, `(false)` when it is back.
    SdlAppLifecycle(Window& window, std::function<void(bool background)> onBackground);

    /// Looks at one event; calls back at most once per change.
    void handle(const SDL_Event& event);
    bool inBackground() const { return background_; }

private:
    void set(bool background);

    std::function<void(bool)> onBackground_;
    bool background_ = false;
};

} // namespace engine
