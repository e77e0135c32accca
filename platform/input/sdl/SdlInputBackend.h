#pragma once
// Turns SDL's keyboard, mouse, touch and game-controller events into Input
// events. Positions become drawable pixels with the origin at the bottom-left
// (Input's convention), so they line up with what the renderer draws on
// high-DPI screens too. Game controllers use SDL's controller mapping: their
// buttons and axes arrive as gamepad events (sticks -1..1, triggers 0..1, by
// controller), which Input's actions read through the player's bindings.
#include <cstdint>
#include <map>

union SDL_Event;

namespace engine {

class Window;

class SdlInputBackend {
public:
    SdlInputBackend() = default;
    /// Listens to the window's events and takes its sizes for the pixel conversion.
    explicit SdlInputBackend(Window& window);
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    /// Window size (logical) and drawable size (pixels), for the conversion; the window sets these itself.
    void setSurface(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    /// Converts one event and queues the result in Input.
    void handle(const SDL_Event& event);

private:
    int touchSlot(int64_t fingerId, bool create);
    float toPixelX(float windowX) const;
    float toPixelY(float windowY) const;

    Window* window_ = nullptr;
    int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
    std::map<int64_t, int> touchSlots_;   // SDL finger id -> our small pointer id
    std::map<int, void*> controllers_;    // joystick instance id -> SDL_GameController*
};

} // namespace engine
