/*
 * Puts one EngineHost, headless or windowed, behind a single interface for the app. The two
 * factories choose the kind of host, and the other methods pass screen, event and screenshot calls
 * on to it. A screenshot takes three steps in order: request it, let a frame be drawn, then ask
 * for the result. hooks() offers the same screenshot calls to the script runner, next to scripted
 * keys and widget presses.
 */
#include "app/FrontEnd.h"

#include "platform/core/Engine.h"
#include "platform/host/EngineHost.h"
#include "platform/input/KeyCode.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiSystem.h"

namespace flipline {

FrontEnd::FrontEnd(std::unique_ptr<engine::EngineHost> host) : host_(std::move(host)) {}

// Defined here because the header only declares EngineHost, and unique_ptr needs the full type to
// delete it.
FrontEnd::~FrontEnd() = default;

namespace {
// The common base of both factories, so a headless run gets the same services as a windowed one.
engine::EngineHostOptions gameOptions() {
    engine::EngineHostOptions options;
    options.services = true;
    return options;
}
} // namespace

std::unique_ptr<FrontEnd> FrontEnd::headless(int width, int height, bool mixSound) {
    engine::EngineHostOptions options = gameOptions();
    options.width = width;
    options.height = height;
    options.mixSound = mixSound;
    // The constructor is private, so make_unique cannot call it.
    return std::unique_ptr<FrontEnd>(new FrontEnd(std::make_unique<engine::EngineHost>(options)));
}

std::unique_ptr<FrontEnd> FrontEnd::windowed(const engine::WindowDesc& desc, std::function<void(bool)> onBackground,
                                             bool allowOffscreen, std::string& error, bool mixSound) {
    engine::EngineHostOptions options = gameOptions();
    options.mixSound = mixSound;
    options.window = desc;
    options.allowOffscreen = allowOffscreen;
    options.onBackground = std::move(onBackground);
    std::unique_ptr<engine::EngineHost> host = engine::EngineHost::windowed(options, error);
    if (!host) return nullptr;
    return std::unique_ptr<FrontEnd>(new FrontEnd(std::move(host)));
}

engine::Engine& FrontEnd::engine() { return host_->engine(); }

// Uses the same lookup as the key hook, so a name accepted while a script is read is also found
// when the key is pressed.
bool FrontEnd::isKnownKey(const std::string& name) { return engine::keyFromName(name).has_value(); }

bool FrontEnd::isWindowed() const { return host_->isWindowed(); }

const engine::Window* FrontEnd::window() const { return host_->window(); }

// Gives an empty list when there is no window.
std::vector<std::filesystem::path> FrontEnd::takeDroppedFiles() {
    engine::Window* w = host_->window();
    std::vector<std::filesystem::path> out;
    if (w) {
        for (std::string& name : w->takeDroppedFiles()) out.emplace_back(std::move(name));
    }
    return out;
}

bool FrontEnd::isOffscreen() const { return host_->isOffscreen(); }

bool FrontEnd::pumpEvents() { return host_->pumpEvents(); }

int FrontEnd::screenWidth() const { return host_->render()->width(); }

int FrontEnd::screenHeight() const { return host_->render()->height(); }

void FrontEnd::setScreenSize(int width, int height) {
    if (host_->isWindowed()) return; // the window's size is the player's to change
    host_->render()->setSize(width, height);
    // The renderer and the UI are each told the size; changing only one would leave the layout and
    // the drawn screen at different sizes.
    engine::UiSystem::setScreenSize({float(width), float(height)});
}

void FrontEnd::setPresenting(bool presenting) { host_->render()->setPresenting(presenting); }

// An empty result means the request was placed, not that the file was written. The file depends on
// the next drawn frame, and screenshotResult tells how that went.
std::string FrontEnd::requestScreenshot(const std::string& path) {
    if (!host_->isWindowed()) return "no picture in a headless run: screenshots need the window (use a display, Xvfb or SDL's offscreen driver)";
    host_->render()->requestScreenshot(path);
    return {};
}

std::string FrontEnd::screenshotResult() const {
    const engine::RenderSystem* render = host_->render();
    if (!render || !render->screenshotDone()) return "the frame was never drawn";
    return render->lastScreenshotError();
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
        // Starts as false, so a press kind outside the switch is reported as a failure.
        bool ok = false;
        switch (press) {
        case AutomationHooks::Press::Tap: ok = engine::Ui::tap(path, error); break;
        case AutomationHooks::Press::Hold: ok = engine::Ui::hold(path, error); break;
        case AutomationHooks::Press::Release: ok = engine::Ui::release(path, error); break;
        }
        return ok ? std::string{} : (error.empty() ? "cannot press '" + path + "'" : error);
    };
    // This hook and the next one capture this, so the hooks must not be called once the FrontEnd
    // is gone.
    hooks.screenshot = [this](const std::filesystem::path& file) { return requestScreenshot(file.string()); };
    hooks.screenshotResult = [this] { return screenshotResult(); };
    return hooks;
}

} // namespace flipline
