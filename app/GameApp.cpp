#include "app/GameApp.h"

#include "app/FrameClock.h"
#include "app/FrontEnd.h"
#include "content/scenes/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Window.h"
#include "platform/render/WindowSettings.h"
#include "platform/sdk/AdSdk.h"
#include "platform/sdk/Sdk.h"
#include "game/state/GameStateDump.h"
#include "game/state/SceneIndex.h"

#include <cstdio>
#include <optional>
#include <system_error>

namespace flipline {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f; // seconds
constexpr double kPrefsRetrySeconds = 5.0;
constexpr int64_t kDemoFrames = 600; // ten seconds of the headless demo
// With no frame rate asked for, vsync paces the loop; where the driver refuses vsync
// (llvmpipe, some X servers) this keeps the loop from spinning the CPU flat out.
constexpr int kDefaultFrameCap = 120; // frames per second
} // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { tearDown(); }

bool GameApp::setUp() {
    // A script that does not parse stops the run before anything starts.
    std::optional<ParsedScript> parsed;
    if (options_.script) {
        parsed = loadScript(*options_.script, FrontEnd::isKnownKey);
        if (!parsed->error.empty()) {
            engine::Log::error("script ", parsed->error);
            return false;
        }
    }
    openPlayerData();
    engine::StateDump::addSection("prefs", [] { return engine::Prefs::dump(); });
    engine::StateDump::addSection("device", [] { return engine::Device::dump(); });
    openFrontEnd();
    engine_ = &frontEnd_->engine();
    if (!startServices()) return false;
    loadFirstScene();
    if (parsed) {
        script_ = std::make_unique<ScriptRunner>(std::move(parsed->commands), options_.script->string(), makeHooks());
    }
    return true;
}

void GameApp::openPlayerData() {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        engine::Log::error("data folder ", dataDir_.string(), " cannot be created (", ec.message(),
                           "); the game runs without saving until it can write there");
    }
    engine::Prefs::open(dataDir_);
    engine::Device::open(dataDir_);
    engine::Input::setBindings(engine::ActionBindings::loadOrCreate(dataDir_));
    if (options_.osLevel) engine::Device::overrideOsLevel(*options_.osLevel);
    if (options_.memoryMb) engine::Device::overrideMemoryMb(*options_.memoryMb);
    if (options_.now) engine::Clock::overrideNow(*options_.now);
    engine::Random::seed(options_.seed.value_or(0x5eed));
}

bool GameApp::startServices() {
    engine::Sdk::setDataFolder(dataDir_);
    // The shipped ad settings serve a player's folder that has none of its own.
    if (!engine::AdSdk::hasMediationSettings()) {
        engine::AdSdk::loadSettings(std::filesystem::path(FLIPLINE_CONTENT_DIR) / "sdk");
    }
    if (options_.ads) {
        std::string error;
        if (!engine::AdSdk::configure(*options_.ads, error)) {
            engine::Log::error("flag --ads: ", error);
            return false;
        }
    }
    GameStateDump::registerSection();
    return true;
}

void GameApp::loadFirstScene() {
    content::configureLayers();
    content::registerGameScenes();
    content::StartRequest start;
    start.level = options_.level;
    start.bike = options_.bike;
    content::applyStartRequest(start);
    engine::SceneManager::loadScene(options_.scene.value_or(SceneIndex::Splash));
}

AutomationHooks GameApp::makeHooks() {
    AutomationHooks hooks = frontEnd_->hooks();
    hooks.dump = [](const std::filesystem::path& file) -> std::string {
        return engine::StateDump::writeTo(file.string()) ? "" : "cannot write the state dump to " + file.string();
    };
    hooks.background = [this](bool background) { sendToBackground(background); };
    hooks.setNow = [](const std::string& date) -> std::string {
        auto parsed = engine::parseDateTime(date);
        if (!parsed) return "bad date '" + date + "'";
        engine::Clock::overrideNow(*parsed);
        return {};
    };
    return hooks;
}

void GameApp::sendToBackground(bool background) {
    // A phone reports focus loss before the pause, and the resume before focus.
    if (background) {
        engine_->sendApplicationFocus(false);
        engine_->sendApplicationPause(true);
    } else {
        engine_->sendApplicationPause(false);
        engine_->sendApplicationFocus(true);
    }
}

void GameApp::openFrontEnd() {
    if (!options_.headless) {
        // Frames drawn offscreen serve scripts and screenshots; a player would see nothing.
        const bool allowOffscreen = options_.script || options_.screenshot;
        std::string error;
        engine::WindowDesc desc;
        engine::WindowSettings::load(dataDir_ / engine::WindowSettings::kFileName, {}).applyTo(desc);
        frontEnd_ = FrontEnd::windowed(desc, [this](bool background) { sendToBackground(background); },
                                       allowOffscreen, error);
        if (!frontEnd_) {
            offerHeadlessDemo(error);
        } else {
            engine::Device::setUrlLaunch(engine::UrlLaunch::Launch);
        }
    }
    if (!frontEnd_) frontEnd_ = FrontEnd::headless();
}

void GameApp::offerHeadlessDemo(const std::string& why) {
    std::fprintf(stderr,
                 "flipline: %s; running the headless demo instead (try --headless --frames N --dump-state FILE)\n",
                 why.c_str());
    options_.headless = true;
    if (!options_.frames) options_.frames = kDemoFrames;
}

bool GameApp::frame(float seconds) {
    if (!frontEnd_->pumpEvents()) return false; // the player closed the window
    if (script_) {
        const ScriptRunner::Status status = script_->step();
        if (status == ScriptRunner::Status::Failed) {
            exitCode_ = 1;
            return false;
        }
        if (status == ScriptRunner::Status::Finished && !script_->stays()) return false;
    }
    engine_->tick(seconds);
    engine::Clock::advance(seconds);
    ++framesRun_;
    secondsSinceRetry_ += seconds;
    if (secondsSinceRetry_ >= kPrefsRetrySeconds) {
        secondsSinceRetry_ = 0;
        if (engine::Prefs::pendingCount() > 0) engine::Prefs::retryPending();
    }
    if (options_.frames && framesRun_ >= *options_.frames) return false;
    return !engine::Device::quitRequested();
}

int GameApp::run() {
    if (!setUp()) return 2;
    // Scripted and headless runs use fixed frames so they repeat exactly; a player gets real time.
    const bool fixedFrames = options_.headless || options_.script;
    FrameClock clock;
    float seconds = kHeadlessFrame;
    double playedSeconds = 0;
    while (frame(seconds)) {
        if (fixedFrames) continue;
        const int target = engine::Application::targetFrameRate();
        seconds = clock.endFrame(target > 0 ? target : kDefaultFrameCap);
        playedSeconds += seconds;
    }
    if (!fixedFrames && playedSeconds > 0) {
        engine::Log::info("played ", framesRun_, " frames in ", playedSeconds, " s (", framesRun_ / playedSeconds, " fps)");
    }
    if (options_.screenshot) writeFinalScreenshot();
    if (options_.dumpState && !engine::StateDump::writeTo(options_.dumpState->string())) exitCode_ = 1;
    return exitCode_;
}

void GameApp::writeFinalScreenshot() {
    std::string problem = frontEnd_->requestScreenshot(options_.screenshot->string());
    if (problem.empty()) {
        engine_->tick(0); // draws the frame the screenshot is taken of
        problem = frontEnd_->screenshotResult();
    }
    if (!problem.empty()) {
        engine::Log::error("screenshot ", options_.screenshot->string(), ": ", problem);
        if (!exitCode_) exitCode_ = 1;
    }
}

void GameApp::tearDown() {
    if (!frontEnd_) return;
    if (const engine::Window* window = frontEnd_->window()) {
        engine::WindowSettings::of(*window).save(dataDir_ / engine::WindowSettings::kFileName);
    }
    engine::StateDump::removeSection("prefs");
    engine::StateDump::removeSection("device");
    script_.reset();
    engine_ = nullptr;
    frontEnd_.reset(); // the engine and its systems
    engine::Sdk::close(); // joins the service workers before anything they use goes away
    engine::Prefs::close();
}

} // namespace flipline
