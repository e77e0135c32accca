#pragma once
#include "app/ScriptRunner.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class AudioLoop;
class Engine;
class InputSystem;
class RenderSystem;
class SdlAppLifecycle;
class SdlInputBackend;
class UiSystem;
class Window;
struct WindowDesc;
} // namespace engine

namespace flipline {

/// The engine systems that face the player: input, UI, rendering and sound.
/// Headless it is scripted input, null rendering and silent sound; windowed it
/// is an SDL window with GL, SDL input and the sound device. Built after the
/// engine and destroyed before it.
class FrontEnd {
public:
    /// A headless front end (never fails).
    static std::unique_ptr<FrontEnd> headless(engine::Engine& engine);
    /// A windowed one; nullptr with `error` set when no window can be opened, or when SDL
    /// could only draw offscreen and `allowOffscreen` is false (nobody would see it).
    static std::unique_ptr<FrontEnd> windowed(engine::Engine& engine, const engine::WindowDesc& desc,
                                              std::function<void(bool)> onBackground, bool allowOffscreen,
                                              std::string& error);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    /// True for a key name the keyboard knows ("Up", "Space", "Escape", "W").
    static bool isKnownKey(const std::string& name);
    /// Key, widget and screenshot hooks for the script runner.
    AutomationHooks hooks();

    bool isWindowed() const { return window_ != nullptr; }
    /// The window, or nullptr headless.
    const engine::Window* window() const { return window_.get(); }
    /// True when the window exists but SDL draws offscreen: nobody can see it.
    bool isOffscreen() const;
    /// Takes the window's events; false once the player closed it.
    bool pumpEvents();
    /// Writes the next drawn frame as PNG; "" when requested, else why not.
    std::string requestScreenshot(const std::string& path);
    /// After a frame has been drawn: why the requested screenshot failed, or "".
    std::string screenshotResult() const;

private:
    explicit FrontEnd(engine::Engine& engine);
    void addCommonSystems(bool silent);

    engine::Engine& engine_;
    std::unique_ptr<engine::Window> window_;
    std::unique_ptr<engine::SdlInputBackend> sdlInput_;
    std::unique_ptr<engine::SdlAppLifecycle> lifecycle_;
    std::unique_ptr<engine::InputSystem> input_;
    std::unique_ptr<engine::UiSystem> ui_;
    std::unique_ptr<engine::RenderSystem> render_;
    std::unique_ptr<engine::AudioLoop> audio_;
    int uiOverlay_ = 0;
};

} // namespace flipline
