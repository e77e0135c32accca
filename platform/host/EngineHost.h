#pragma once
// The one place an engine and its systems are made, for a headless run (null
// renderer, silent audio, scripted input) or a windowed one (SDL window with
// GL, SDL input, the sound device). The systems join the engine in this order,
// which is the order the engine calls them in every frame (Engine.h):
//   1. physics   its fixed step moves bodies and delivers contacts before
//                anything reads them; always made, so no collider makes its own
//   2. input     this frame's keys, pointers and controller, before update
//   3. UI        after input, so it turns this frame's pointers into widget
//                events; it draws as the renderer's overlay
//   4. audio     the mixer (silent headless) and its end-of-frame clock
//   5. render    after lateUpdate; headless it draws nothing and, unless asked
//                (drawHeadless), gathers nothing: neither the 3D frame nor the
//                UI's draw list, which no screen would show
//   6. services  the stand-ins' main-thread queue and ad clock (optional)
// The window, its GL context and the SDL input backend come before all of them.
// Teardown: systems leave the loop, then the engine's objects are destroyed
// while every system their onDisable / onDestroy may call still exists, then
// the systems go in reverse order, and the window last (after its GL backend).
#include "platform/render/Window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioLoop;
class Engine;
class EngineSystem;
class InputSystem;
class PhysicsSystem;
class RenderBackend;
class RenderSystem;
class SdlAppLifecycle;
class SdlInputBackend;
class UiSystem;

struct EngineHostOptions {
    // Which systems join besides physics (tests and benches leave out what they do not need).
    bool input = true;
    bool ui = true;        // needs input
    bool audio = true;     // silent headless; windowed it opens the device unless audioDevice is false
    bool render = true;
    bool services = false; // Sdk::system(): the stand-ins' per-frame driver
    int width = 1280;      // pixels: the headless drawable the renderer and UI lay out for
    int height = 720;      // pixels
    /// Headless: still gather the 3D frame and build the UI's draw list every frame (tests of what
    /// would be drawn). Off, a headless run spends no time on pictures nobody sees; the game's
    /// state is the same either way.
    bool drawHeadless = false;
    /// False: sound is switched off, nothing is mixed and no device opened, yet every source keeps
    /// its clock, so sounds start, loop and end as they would (benches, the ride bot).
    bool mixSound = true;
    // Windowed runs only (but renderBackend, below, serves both).
    WindowDesc window;
    bool allowOffscreen = true; // accept SDL's offscreen driver (scripts, screenshots: nobody sees it)
    bool audioDevice = true;    // false: the mixer runs silent (tests under Xvfb)
    /// Makes the render backend in place of the GL one windowed, or of the null one headless
    /// (a test drawing with GL into a window of its own); nullptr for the usual one.
    std::unique_ptr<RenderBackend> (*renderBackend)(std::string& error) = nullptr;
    /// Called with true when the window leaves the screen, false when it is back.
    std::function<void(bool background)> onBackground;

    /// The engine with physics alone: no input, UI, audio or render (engine tests, benches).
    static EngineHostOptions bare() { return {.input = false, .ui = false, .audio = false, .render = false}; }
};

class EngineHost {
public:
    /// A headless run; never fails.
    explicit EngineHost(const EngineHostOptions& options = {});
    /// A windowed run; nullptr with `error` set when no window can be opened, or when SDL
    /// could only draw offscreen and `options.allowOffscreen` is false.
    static std::unique_ptr<EngineHost> windowed(const EngineHostOptions& options, std::string& error);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    Engine& engine() { return *engine_; }
    PhysicsSystem& physics() { return *physics_; }
    /// nullptr when left out.
    UiSystem* ui() { return ui_.get(); }
    RenderSystem* render() { return render_.get(); }
    /// nullptr headless.
    Window* window() { return window_.get(); }

    /// The systems in the order the engine calls them ("physics", "input", "ui", "audio", "render", "services").
    const std::vector<std::string>& systemNames() const { return names_; }
    const std::vector<EngineSystem*>& systems() const { return systems_; }

    bool isWindowed() const { return window_ != nullptr; }
    /// True when the window exists but SDL draws offscreen: nobody can see it.
    bool isOffscreen() const;
    /// Takes the window's events and sizes the UI to the drawable; false once the player closed it.
    bool pumpEvents();

private:
    EngineHost(const EngineHostOptions& options, std::unique_ptr<Window> window);
    void addSystems(const EngineHostOptions& options);
    void add(const char* name, EngineSystem* system);

    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlInputBackend> sdlInput_;
    std::unique_ptr<SdlAppLifecycle> lifecycle_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<PhysicsSystem> physics_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<UiSystem> ui_;
    std::unique_ptr<AudioLoop> audio_;
    std::unique_ptr<RenderSystem> render_;
    std::vector<std::string> names_;
    std::vector<EngineSystem*> systems_;
    int uiOverlay_ = 0;
    bool audioStarted_ = false;
};

} // namespace engine
