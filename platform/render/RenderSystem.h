#pragma once
// Draws the scene each frame (the engine's render step): gathers the main
// camera, the sun, RenderSettings and every registered renderer into a
// RenderFrame, adds the 2D overlay, hands it to the backend, takes a pending
// screenshot and shows the frame in the window.
#include "platform/core/EngineSystem.h"
#include "platform/render/Batch2D.h"
#include "platform/render/RenderBackend.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Window;

class RenderSystem final : public EngineSystem {
public:
    using OverlayDrawer = std::function<void(Batch2D& batch, int width, int height)>;

    /// Draws with `backend` at a fixed size (headless runs, tests).
    RenderSystem(std::unique_ptr<RenderBackend> backend, int width, int height);
    using BackendFactory = std::unique_ptr<RenderBackend> (*)(std::string& error);
    /// Draws into the window with its GL context; with no usable GL (a shader the driver
    /// refuses, ...) logs why and draws nothing, so the game still runs. `factory` makes
    /// the backend (the GL one unless a test stands in another).
    explicit RenderSystem(Window& window, BackendFactory factory = nullptr);
    ~RenderSystem() override;

    /// The engine's render step.
    void render() override;

    /// Adds a 2D drawer called every frame in order of adding (the UI canvas); returns its id.
    int addOverlay(OverlayDrawer drawer);
    /// Stops calling the drawer with that id.
    void removeOverlay(int id);

    /// Writes the next drawn frame to a PNG file; the outcome is logged and kept in lastScreenshotError().
    void requestScreenshot(std::string path);
    /// Empty after a screenshot was written, else why the last one failed.
    const std::string& lastScreenshotError() const { return screenshotError_; }
    /// True once a requested screenshot has been attempted.
    bool screenshotDone() const { return screenshotDone_; }

    /// Size of the frames drawn, pixels.
    int width() const;
    int height() const;
    /// Changes the size of a fixed-size system (headless); a window's size is the window's.
    void setSize(int width, int height);
    /// False: frames are still gathered (overlays and all) but not drawn or shown, for a loop
    /// catching up on game frames; a pending screenshot is drawn all the same.
    void setPresenting(bool presenting) { presenting_ = presenting; }
    /// True: the render step gathers nothing and draws nothing (a headless run: no screen to show a
    /// frame on, no pixels to save); buildFrame() still works for tests.
    void setIdle(bool idle) { idle_ = idle; }
    /// The backend drawing the frames.
    RenderBackend& backend() { return *backend_; }
    /// The frame handed to the backend last (what was drawn, for tests and the bench).
    const RenderFrame& lastFrame() const { return frame_; }

    /// Gathers the frame without drawing it (tests, the bench's CPU cost).
    const RenderFrame& buildFrame();

private:
    void gatherCamera();
    void gatherRenderers(uint32_t cullingMask);
    void takeScreenshot();

    std::unique_ptr<RenderBackend> backend_;
    Window* window_ = nullptr;
    int width_ = 0, height_ = 0;
    RenderFrame frame_;
    Batch2D overlay_;
    std::vector<std::pair<int, OverlayDrawer>> overlays_;
    int nextOverlayId_ = 1;
    std::vector<MeshData> trailMeshes_;
    std::string screenshotPath_;
    std::string screenshotError_;
    bool screenshotDone_ = false;
    bool presenting_ = true;
    bool idle_ = false;
};

} // namespace engine
