#pragma once
#include "app/ScriptRunner.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class EngineHost;
class Window;
struct WindowDesc;
} // namespace engine

namespace flipline {

/// The app's side of the engine host: the host makes the engine and its systems
/// (headless: scripted input, null rendering, silent sound; windowed: an SDL
/// window with GL, SDL input, the sound device); this adds the game's stand-in
/// services to it and gives the script runner its key, widget and screenshot hooks.
class FrontEnd {
public:
    /// The screen size a headless run lays its UI out for, pixels.
    static constexpr int kHeadlessWidth = 1280;
    static constexpr int kHeadlessHeight = 720;
    /// A headless front end (never fails) laying out for `width` x `height` pixels and drawing nothing;
    /// `mixSound` false switches sound off (sources keep their clocks).
    static std::unique_ptr<FrontEnd> headless(int width = kHeadlessWidth, int height = kHeadlessHeight,
                                              bool mixSound = true);
    /// A windowed one; nullptr with `error` set when no window can be opened, or when SDL
    /// could only draw offscreen and `allowOffscreen` is false (nobody would see it).
    static std::unique_ptr<FrontEnd> windowed(const engine::WindowDesc& desc, std::function<void(bool)> onBackground,
                                              bool allowOffscreen, std::string& error, bool mixSound = true);
    ~FrontEnd();
    FrontEnd(const FrontEnd&) = delete;
    FrontEnd& operator=(const FrontEnd&) = delete;

    engine::Engine& engine();

    /// True for a key name the keyboard knows ("Up", "Space", "Escape", "W").
    static bool isKnownKey(const std::string& name);
    /// Key, widget and screenshot hooks for the script runner.
    AutomationHooks hooks();

    bool isWindowed() const;
    /// The window, or nullptr headless.
    const engine::Window* window() const;
    /// The files dropped on the window since the last call (none headless).
    std::vector<std::filesystem::path> takeDroppedFiles();
    /// True when the window exists but SDL draws offscreen: nobody can see it.
    bool isOffscreen() const;
    /// Takes the window's events; false once the player closed it.
    bool pumpEvents();
    /// The screen the UI lays out for and pointer positions refer to, pixels.
    int screenWidth() const;
    int screenHeight() const;
    /// Headless: lays out for another screen size, as a window resized to it would (a replay).
    void setScreenSize(int width, int height);
    /// False: the next frames are gathered but not drawn (the loop is catching up).
    void setPresenting(bool presenting);
    /// Writes the next drawn frame as PNG; "" when requested, else why not.
    std::string requestScreenshot(const std::string& path);
    /// After a frame has been drawn: why the requested screenshot failed, or "".
    std::string screenshotResult() const;

private:
    explicit FrontEnd(std::unique_ptr<engine::EngineHost> host);

    std::unique_ptr<engine::EngineHost> host_;
};

} // namespace flipline
