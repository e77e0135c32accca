#include "app/FrontEnd.h"

#include "platform/audio/AudioLoop.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/sdl/SdlAppLifecycle.h"
#include "platform/input/sdl/SdlInputBackend.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace flipline {

namespace {
constexpr int kHeadlessWidth = 1280; // pixels: the UI lays out for this size headless
constexpr int kHeadlessHeight = 720;
} // namespace

FrontEnd::FrontEnd(engine::Engine& engine) : engine_(engine), input_(std::make_unique<engine::InputSystem>()) {}

void FrontEnd::addCommonSystems(bool silent) {
    engine::Input::reset();
    engine_.addSystem(input_.get());
    ui_ = std::make_unique<engine::UiSystem>(); // registers itself after input
    engine::AudioSystem::start(silent);         // silent still runs every source's clock
    audio_ = std::make_unique<engine::AudioLoop>(engine_);
    engine_.addSystem(render_.get());
    uiOverlay_ = render_->addOverlay([this](engine::Batch2D& batch, int width, int height) {
        ui_->drawInto(batch, width, height);
    });
}

std::unique_ptr<FrontEnd> FrontEnd::headless(engine::Engine& engine) {
    std::unique_ptr<FrontEnd> front(new FrontEnd(engine));
    front->render_ = std::make_unique<engine::RenderSystem>(std::make_unique<engine::NullRenderBackend>(),
                                                            kHeadlessWidth, kHeadlessHeight);
    front->addCommonSystems(true);
    return front;
}

std::unique_ptr<FrontEnd> FrontEnd::windowed(engine::Engine& engine, const engine::WindowDesc& desc,
                                             std::function<void(bool)> onBackground, bool allowOffscreen,
                                             std::string& error) {
    std::unique_ptr<FrontEnd> front(new FrontEnd(engine));
    front->window_ = engine::Window::open(desc, error);
    if (!front->window_) return nullptr;
    if (front->window_->isOffscreenDriver() && !allowOffscreen) {
        error = "there is no display to show the window on";
        return nullptr;
    }
    engine::Log::info("window: ", front->window_->driverName(), " driver, GL renderer ", front->window_->rendererName());
    front->sdlInput_ = std::make_unique<engine::SdlInputBackend>(*front->window_);
    front->lifecycle_ = std::make_unique<engine::SdlAppLifecycle>(*front->window_, std::move(onBackground));
    front->render_ = std::make_unique<engine::RenderSystem>(*front->window_);
    front->addCommonSystems(false);
    return front;
}

FrontEnd::~FrontEnd() {
    if (render_) {
        render_->removeOverlay(uiOverlay_);
        engine_.removeSystem(render_.get());
    }
    audio_.reset();
    engine::AudioSystem::shutdown();
    ui_.reset();
    engine_.removeSystem(input_.get());
    render_.reset();
    lifecycle_.reset();
    sdlInput_.reset();
    window_.reset();
}

bool FrontEnd::isKnownKey(const std::string& name) { return engine::keyFromName(name).has_value(); }

bool FrontEnd::isOffscreen() const { return window_ && window_->isOffscreenDriver(); }

bool FrontEnd::pumpEvents() {
    if (!window_) return true;
    window_->pumpEvents();
    engine::UiSystem::setScreenSize({float(window_->drawableWidth()), float(window_->drawableHeight())});
    return !window_->closeRequested();
}

std::string FrontEnd::requestScreenshot(const std::string& path) {
    if (!window_) return "no picture in a headless run: screenshots need the window (use a display, Xvfb or SDL's offscreen driver)";
    render_->requestScreenshot(path);
    return {};
}

std::string FrontEnd::screenshotResult() const {
    if (!render_ || !render_->screenshotDone()) return "the frame was never drawn";
    return render_->lastScreenshotError();
}

AutomationHooks FrontEnd::hooks() {
    AutomationHooks hooks;
    hooks.key = [](const std::string& name, bool down) {
        // Names were checked when the script was read.
        if (auto key = engine::keyFromName(name)) {
            down ? engine::ScriptedInput::keyDown(*key) : engine::ScriptedInput::keyUp(*key);
        }
    };
    hooks.press = [](const std::string& path, AutomationHooks::Press press) -> std::string {
        std::string error;
        bool ok = false;
        switch (press) {
        case AutomationHooks::Press::Tap: ok = engine::Ui::tap(path, error); break;
        case AutomationHooks::Press::Hold: ok = engine::Ui::hold(path, error); break;
        case AutomationHooks::Press::Release: ok = engine::Ui::release(path, error); break;
        }
        return ok ? std::string{} : (error.empty() ? "cannot press '" + path + "'" : error);
    };
    hooks.screenshot = [this](const std::filesystem::path& file) { return requestScreenshot(file.string()); };
    hooks.screenshotResult = [this] { return screenshotResult(); };
    return hooks;
}

} // namespace flipline
