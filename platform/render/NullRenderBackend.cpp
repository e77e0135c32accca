#include "platform/render/NullRenderBackend.h"

#include "platform/render/Batch2D.h"

namespace engine {

void NullRenderBackend::drawFrame(const RenderFrame& frame) {
    const long frames = stats_.frames + 1;
    stats_ = {};
    stats_.frames = frames;
    stats_.itemsSubmitted = static_cast<int>(frame.items.size());
    for (const ParticleBatch& batch : frame.particles) stats_.particles += static_cast<int>(batch.particles.size());
    if (frame.overlay) stats_.quads2D = static_cast<int>(frame.overlay->indexCount() / 6);
}

bool NullRenderBackend::readPixels(Image& out, std::string& error) {
    out = Image();
    // A blank picture would pass for a screenshot; saying so is the honest answer.
    error = "the null renderer draws no pixels (headless run): no screenshot";
    return false;
}

} // namespace engine
