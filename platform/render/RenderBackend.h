#pragma once
// What draws a RenderFrame: the GL backend in a window, the null backend headless.
#include "platform/render/Image.h"
#include "platform/render/RenderFrame.h"

#include <string>

namespace engine {

struct RenderStats {
    int drawCalls = 0;       // GPU draw commands issued (0 for the null backend)
    int itemsSubmitted = 0;  // DrawItems handed in
    int itemsCulled = 0;     // of those, outside the camera's view
    int particles = 0;
    int quads2D = 0;         // triangles / 2 of the overlay
    long frames = 0;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    /// "gl" or "null", for the log.
    virtual const char* name() const = 0;
    /// Draws one frame into the default framebuffer (not yet shown).
    virtual void drawFrame(const RenderFrame& frame) = 0;
    /// Copies the last drawn frame; false and `error` set when there is no picture to copy.
    virtual bool readPixels(Image& out, std::string& error) = 0;
    /// Waits until the GPU has finished every command so far (benchmarks measure whole frames).
    virtual void finish() {}
    /// Counters of the last frame.
    virtual const RenderStats& stats() const = 0;
};

} // namespace engine
