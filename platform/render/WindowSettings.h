#pragma once
// The window's size and fullscreen state, kept between runs in a small file
// of the player's data folder (window.json). Not in the stored settings: those
// are the game's own keys. A missing file gives the defaults; a bad one gets
// one log line naming the file and the fault, and the defaults.
#include <filesystem>

namespace engine {

class Window;
struct WindowDesc;

struct WindowSettings {
    static constexpr int kFormatVersion = 1;
    static constexpr const char* kFileName = "window.json";
    static constexpr int kMinSize = 320;    // logical pixels: smaller would not show the UI
    static constexpr int kMaxSize = 16384;  // logical pixels

    int width = 1280;   // logical pixels, out of fullscreen
    int height = 720;   // logical pixels
    bool fullscreen = false;

    /// The settings in the file, or `defaults` when it is missing or bad (logged once).
    static WindowSettings load(const std::filesystem::path& file, const WindowSettings& defaults);
    /// What a window shows now: its size out of fullscreen and whether it is fullscreen.
    static WindowSettings of(const Window& window);
    /// Writes the file whole (a new file renamed over the old); false with a log line when it cannot.
    bool save(const std::filesystem::path& file) const;
    /// Puts size and fullscreen into a window description.
    void applyTo(WindowDesc& desc) const;

    bool operator==(const WindowSettings&) const = default;
};

} // namespace engine
