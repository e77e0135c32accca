#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core context.
// Without a display SDL falls back to its offscreen driver (EGL): drawing and
// screenshots still work there, but nobody sees the frames.
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowDesc {
    std::string title = "Flipline";
    int width = 1280;  // logical pixels
    int height = 720;  // logical pixels
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    bool hidden = false;  // tests and benchmarks draw without showing the window
    /// Lets a Mesa GL driver take our calls on a thread of its own, so vertex work and
    /// binning of a software renderer leave the main thread. No effect on other drivers;
    /// a mesa_glthread set in the environment wins. Read when the first window opens.
    bool driverThread = true;
};

class Window {
public:
    using EventListener = std::function<void(const SDL_Event&)>;

    /// Opens the window and its GL 3.3 core context; nullptr and `error` set when either fails.
    static std::unique_ptr<Window> open(const WindowDesc& desc, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// True when SDL runs its offscreen driver: frames are drawn but no one can see them.
    bool isOffscreenDriver() const;
    /// The SDL video driver in use ("x11", "wayland", "offscreen", ...).
    std::string driverName() const;
    /// The GL renderer string, for the log ("llvmpipe (LLVM 15...)").
    std::string rendererName() const;

    /// Size in logical pixels (what the window manager reports).
    int width() const;
    int height() const;
    /// Size of the drawable in real pixels (larger than width/height on high-DPI screens).
    int drawableWidth() const;
    int drawableHeight() const;

    /// The size out of fullscreen in logical pixels: the window's size, kept while it is fullscreen
    /// (what a later run opens at).
    int windowedWidth() const { return windowedWidth_; }
    int windowedHeight() const { return windowedHeight_; }

    /// Switches between windowed and desktop fullscreen (also bound to F11).
    void toggleFullscreen();
    bool isFullscreen() const { return fullscreen_; }
    /// Turns vsync on or off; false when the driver refused.
    bool setVsync(bool on);

    /// Handles window events (resize, F11, close) and hands every event to the listeners.
    void pumpEvents();
    /// True once the player closed the window.
    bool closeRequested() const { return closeRequested_; }
    /// Every SDL event goes to the listener after the window has looked at it (input backend).
    void addEventListener(EventListener listener);
    /// The files dropped on the window since the last call, in the order they came.
    std::vector<std::string> takeDroppedFiles();

    /// Shows the drawn frame.
    void swapBuffers();

private:
    Window() = default;
    void handle(const SDL_Event& event);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    int windowedWidth_ = 0;   // logical pixels
    int windowedHeight_ = 0;
    std::vector<EventListener> listeners_;
    std::vector<std::string> dropped_;
};

} // namespace engine
