/*
 * Gathers the scene into one reused RenderFrame and passes it to a backend. A render step builds
 * the frame, draws it, serves a waiting screenshot and then swaps the window's buffers. Gathering
 * has its own order: size before camera, since the aspect ratio needs it, and camera before
 * renderers, since trails are built towards its position. The frame holds raw pointers to meshes,
 * materials, trail meshes and the overlay, so it describes the scene only until that changes or
 * the next frame is built.
 */
#include "platform/render/RenderSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/Water.h"
#include "platform/render/Window.h"
#include "platform/render/gl/GlRenderBackend.h"

namespace engine {

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend, int width, int height)
    : backend_(std::move(backend)), width_(width), height_(height) {
    // The other methods use backend_ without a null check, so a missing backend becomes the null
    // one.
    if (!backend_) backend_ = std::make_unique<NullRenderBackend>();
}

namespace {
std::unique_ptr<RenderBackend> createGl(std::string& error) { return GlRenderBackend::create(error); }
} // namespace

RenderSystem::RenderSystem(Window& window, BackendFactory factory) : window_(&window) {
    std::string error;
    backend_ = (factory ? factory : &createGl)(error);
    if (!backend_) {
        Log::error("renderer: ", error, "; the game runs on without drawing");
        backend_ = std::make_unique<NullRenderBackend>();
    }
}

RenderSystem::~RenderSystem() = default;

// With a window the size is read afresh on each call, so resizes show up in the next frame; width_
// and height_ count only without one.
int RenderSystem::width() const { return window_ ? window_->drawableWidth() : width_; }
int RenderSystem::height() const { return window_ ? window_->drawableHeight() : height_; }

void RenderSystem::setSize(int width, int height) {
    // A size with a zero or negative side is ignored as a whole, and the earlier one stays.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

int RenderSystem::addOverlay(OverlayDrawer drawer) {
    overlays_.emplace_back(nextOverlayId_, std::move(drawer));
    // Ids count up from 1 and are not reused after a removal, so an old id cannot remove a newer
    // drawer.
    return nextOverlayId_++;
}

void RenderSystem::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const auto& entry) { return entry.first == id; });
}

void RenderSystem::requestScreenshot(std::string path) {
    screenshotPath_ = std::move(path);
    screenshotDone_ = false;
}

void RenderSystem::gatherCamera() {
    Camera* camera = Camera::main();
    frame_.hasCamera = camera != nullptr;
    // The camera fields keep their previous values here, so readers must check hasCamera first.
    if (!camera) return;
    // The max avoids a division by zero when the height is 0.
    const float aspect = static_cast<float>(frame_.width) / static_cast<float>(std::max(1, frame_.height));
    const Transform& t = camera->transform();
    frame_.camera.view = camera->viewMatrix();
    frame_.camera.projection = camera->projectionMatrix(aspect);
    frame_.camera.position = t.position();
    frame_.camera.forward = t.forward();
    frame_.camera.clearColor = camera->backgroundColor;
    frame_.camera.clearWithSky = camera->clearFlags == CameraClear::Sky;
}

void RenderSystem::gatherRenderers(uint32_t cullingMask) {
    for (MeshRenderer* r : RenderRegistry::meshRenderers.items()) {
        if (!r->mesh || !r->sharedMaterial()) continue;
        // Each layer is one bit of the mask: layer 3 tests 1 << 3 = 8.
        if ((cullingMask & (1u << r->gameObject()->layer())) == 0) continue;
        frame_.items.push_back({r->mesh.get(), r->sharedMaterial().get(), r->transform().localToWorldMatrix()});
    }
    for (ParticleSystem* p : RenderRegistry::particleSystems.items()) p->appendTo(frame_.particles);
    trailMeshes_.clear();
    // The frame stores pointers into trailMeshes_, so all meshes are built before any address is
    // taken; growing the vector afterwards would leave those pointers dangling.
    trailMeshes_.reserve(RenderRegistry::trails.items().size());
    for (TrailRenderer* trail : RenderRegistry::trails.items()) {
        if (!trail->material) continue;
        trailMeshes_.push_back(trail->buildMesh(frame_.camera.position, Time::time()));
    }
    // Counts only trails with a material, matching the skip in the first loop: if the second of
    // three trails has none, the third uses mesh 1.
    size_t next = 0;
    for (TrailRenderer* trail : RenderRegistry::trails.items()) {
        if (!trail->material) continue;
        if (!trailMeshes_[next].indices.empty()) frame_.dynamics.push_back({&trailMeshes_[next], trail->material.get()});
        ++next;
    }
    for (Water* w : RenderRegistry::water.items()) w->appendTo(frame_.water);
}

const RenderFrame& RenderSystem::buildFrame() {
    // The frame is reused, so last frame's entries must go first; clearing a vector keeps its
    // capacity and spares new allocations.
    frame_.items.clear();
    frame_.particles.clear();
    frame_.dynamics.clear();
    frame_.water.clear();
    frame_.width = width();
    frame_.height = height();
    frame_.time = Time::time();
    frame_.lighting.ambient = RenderSettings::ambientLight();
    frame_.lighting.fog = RenderSettings::fog();
    frame_.lighting.sky = Sky::current();
    if (Light* sun = Light::sun()) {
        frame_.lighting.lightDirection = sun->transform().forward();
        frame_.lighting.lightColor = sun->color;
        frame_.lighting.lightIntensity = sun->intensity;
        frame_.lighting.shadows = sun->shadows;
        frame_.lighting.shadowStrength = sun->shadowStrength;
    } else {
        frame_.lighting.lightIntensity = 0;  // no sun: ambient light only
        frame_.lighting.shadows = false;
    }
    gatherCamera();
    if (frame_.hasCamera) gatherRenderers(Camera::main()->cullingMask);

    overlay_.clear();
    // Runs even without a camera, so the 2D overlay still appears over a cleared screen.
    for (auto& [id, drawer] : overlays_) drawer(overlay_, frame_.width, frame_.height);
    frame_.overlay = &overlay_;
    return frame_;
}

void RenderSystem::render() {
    // Tested before anything else, so a requested screenshot stays pending while the system is
    // idle.
    if (idle_) return;
    buildFrame();
    // Comes after buildFrame, so overlay drawers still run on frames that are not shown.
    if (!presenting_ && screenshotPath_.empty()) return;
    backend_->drawFrame(frame_);
    // Must precede the swap, because a back buffer's contents are undefined once swapped.
    if (!screenshotPath_.empty()) takeScreenshot();
    if (window_) window_->swapBuffers();
}

void RenderSystem::takeScreenshot() {
    // Takes the path and empties the member, so a failed screenshot is attempted once and not on
    // every later frame.
    const std::string path = std::exchange(screenshotPath_, {});
    screenshotDone_ = true;
    Image image;
    screenshotError_.clear();
    // The file is written only if the pixels were read, so the error text comes from the first
    // step that failed.
    if (!backend_->readPixels(image, screenshotError_) || !image.writePng(path, screenshotError_)) {
        Log::error("screenshot '", path, "' not written: ", screenshotError_);
        return;
    }
    Log::info("screenshot written to ", path, " (", image.width(), "x", image.height(), ")");
}

} // namespace engine
