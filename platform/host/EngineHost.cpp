/*
 * Builds the engine and its chosen systems, feeds window events to them and takes everything down
 * again. Both public ways in end in the private constructor, where a null window means a headless
 * run. Each system goes through add(), whose call order is the frame order, and the destructor
 * walks that list backwards before releasing the objects. The host owns all the systems except the
 * services one, which it only attaches and detaches.
 */
#include "platform/host/EngineHost.h"

#include "platform/audio/AudioLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/sdl/SdlAppLifecycle.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdk/Sdk.h"
#include "platform/ui/UiSystem.h"

namespace engine {

namespace {
// A factory that returns nullptr is logged and replaced by the null renderer, which is how a
// headless run gets a backend even when the requested one cannot start.
std::unique_ptr<RenderBackend> headlessBackend(const EngineHostOptions& options) {
    if (options.renderBackend) {
        std::string error;
        if (std::unique_ptr<RenderBackend> backend = options.renderBackend(error)) return backend;
        Log::error("renderer: ", error, "; the run goes on with the null renderer");
    }
    return std::make_unique<NullRenderBackend>();
}
} // namespace

EngineHost::EngineHost(const EngineHostOptions& options) : EngineHost(options, nullptr) {}

EngineHost::EngineHost(const EngineHostOptions& options, std::unique_ptr<Window> window) : window_(std::move(window)) {
    // window_ is already set by the initializer list, so the input backend and the lifecycle
    // watcher can be bound to it. Both are released before it in the destructor.
    if (window_) {
        sdlInput_ = std::make_unique<SdlInputBackend>(*window_);
        if (options.onBackground) lifecycle_ = std::make_unique<SdlAppLifecycle>(*window_, options.onBackground);
    }
    // Must exist before addSystems, because add() registers with it and AudioLoop is given a
    // reference to it.
    engine_ = std::make_unique<Engine>();
    addSystems(options);
}

std::unique_ptr<EngineHost> EngineHost::windowed(const EngineHostOptions& options, std::string& error) {
    std::unique_ptr<Window> window = Window::open(options.window, error);
    if (!window) return nullptr;
    // Returning here also closes the window just opened, since the local pointer still owns it.
    if (window->isOffscreenDriver() && !options.allowOffscreen) {
        error = "there is no display to show the window on";
        return nullptr;
    }
    Log::info("window: ", window->driverName(), " driver, GL renderer ", window->rendererName());
    // make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<EngineHost>(new EngineHost(options, std::move(window)));
}

// names_ and systems_ grow together, so the same index in both means the same system.
void EngineHost::add(const char* name, EngineSystem* system) {
    engine_->addSystem(system);
    names_.emplace_back(name);
    systems_.push_back(system);
}

void EngineHost::addSystems(const EngineHostOptions& options) {
    // No window and no backend of a test's own: nothing drawn would ever be seen.
    const bool unseen = !window_ && !options.renderBackend && !options.drawHeadless;
    physics_ = std::make_unique<PhysicsSystem>();
    add("physics", physics_.get());
    Input::reset();
    if (options.input) {
        input_ = std::make_unique<InputSystem>();
        add("input", input_.get());
    }
    if (options.ui) {
        if (window_) {
            UiSystem::setScreenSize({float(window_->drawableWidth()), float(window_->drawableHeight())});
        } else {
            UiSystem::setScreenSize({float(options.width), float(options.height)});
        }
        ui_ = std::make_unique<UiSystem>();
        ui_->setDrawing(!unseen);
        add("ui", ui_.get());
    }
    if (options.audio) {
        // Silent still runs every source's clock.
        AudioSystem::start(!window_ || !options.audioDevice, options.mixSound);
        // Remembered so that the destructor shuts audio down only if this host started it.
        audioStarted_ = true;
        audio_ = std::make_unique<AudioLoop>(*engine_);
        add("audio", audio_.get());
    }
    if (options.render) {
        render_ = window_ ? std::make_unique<RenderSystem>(*window_, options.renderBackend)
                          : std::make_unique<RenderSystem>(headlessBackend(options), options.width, options.height);
        add("render", render_.get());
        render_->setIdle(unseen);
        if (ui_ && !unseen) {
            // The overlay keeps a raw pointer to the UI, so it has to be removed before ui_ is
            // destroyed.
            uiOverlay_ = render_->addOverlay([ui = ui_.get()](Batch2D& batch, int width, int height) {
                ui->drawInto(batch, width, height);
            });
        }
    }
    if (options.services) add("services", &Sdk::system());
}

EngineHost::~EngineHost() {
    // The explicit order below matters: engine_ is declared before the systems, so the default
    // member destruction would destroy them first and the engine after.
    for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) engine_->removeSystem(*it);
    if (render_ && uiOverlay_) render_->removeOverlay(uiOverlay_);
    audio_.reset(); // it holds the engine
    engine_.reset();
    render_.reset();
    if (audioStarted_) AudioSystem::shutdown();
    ui_.reset();
    input_.reset();
    Input::reset();
    physics_.reset();
    lifecycle_.reset();
    sdlInput_.reset();
    window_.reset();
}

bool EngineHost::isOffscreen() const { return window_ && window_->isOffscreenDriver(); }

// Headless there is nothing to close, so a loop that runs while this is true must end by other
// means. The UI size is refreshed on every call, which lets the layout follow a resized window.
bool EngineHost::pumpEvents() {
    if (!window_) return true;
    window_->pumpEvents();
    if (ui_) UiSystem::setScreenSize({float(window_->drawableWidth()), float(window_->drawableHeight())});
    return !window_->closeRequested();
}

} // namespace engine
