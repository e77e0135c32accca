#pragma once
// Draws nothing: headless runs and tests. Counts what it was given.
#include "platform/render/RenderBackend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    /// Always "null".
    const char* name() const override { return "null"; }
    /// Counts the frame's contents; no pixels are produced.
    void drawFrame(const RenderFrame& frame) override;
    /// Always false: a headless run has no picture to save.
    bool readPixels(Image& out, std::string& error) override;
    /// What the last frame held.
    const RenderStats& stats() const override { return stats_; }

private:
    RenderStats stats_;
};

} // namespace engine
