#include "app/GameApp.h"

#include "app/HeadlessFrontEnd.h"
#include "content/scenes/SceneList.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/StateDump.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/math/Random.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/Sdk.h"
#include "game/state/GameStateDump.h"

#include <system_error>

namespace flipline {

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f; // seconds
constexpr double kPrefsRetrySeconds = 5.0;
} // namespace

GameApp::GameApp(AppOptions options) : options_(std::move(options)) {}

GameApp::~GameApp() { tearDown(); }

bool GameApp::setUp() {
    dataDir_ = options_.dataDir.empty() ? defaultDataDir() : options_.dataDir;
    std::error_code ec;
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        engine::Log::error("data folder ", dataDir_.string(), " cannot be created (", ec.message(),
                           "); the game runs without saving until it can write there");
    }
    engine::Prefs::open(dataDir_);
    engine::Device::open(dataDir_);
    if (options_.osLevel) engine::Device::overrideOsLevel(*options_.osLevel);
    if (options_.memoryMb) engine::Device::overrideMemoryMb(*options_.memoryMb);
    if (options_.now) engine::Clock::overrideNow(*options_.now);
    engine::Random::seed(options_.seed.value_or(0x5eed));

    engine_ = std::make_unique<engine::Engine>();
    engine::StateDump::addSection("prefs", [] { return engine::Prefs::dump(); });
    engine::StateDump::addSection("device", [] { return engine::Device::dump(); });
    frontEnd_ = std::make_unique<HeadlessFrontEnd>(*engine_);
    engine::Sdk::setDataFolder(dataDir_);
    engine_->addSystem(&engine::Sdk::system());
    GameStateDump::registerSection();

    content::registerGameScenes();
    content::StartRequest start;
    start.level = options_.level;
    start.bike = options_.bike;
    content::applyStartRequest(start);
    engine::SceneManager::loadScene(options_.scene.value_or(0));

    if (options_.script) {
        ParsedScript parsed = loadScript(*options_.script, HeadlessFrontEnd::isKnownKey);
        if (!parsed.error.empty()) {
            engine::Log::error("script ", parsed.error);
            return false;
        }
        script_ = std::make_unique<ScriptRunner>(std::move(parsed.commands), options_.script->string(), makeHooks());
    }
    return true;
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

bool GameApp::frame(float seconds) {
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
    while (frame(kHeadlessFrame)) {
    }
    if (options_.screenshot) {
        AutomationHooks hooks = frontEnd_->hooks();
        std::string problem = hooks.screenshot ? hooks.screenshot(*options_.screenshot)
                                               : "screenshots are not available in this build";
        if (!problem.empty()) {
            engine::Log::error("screenshot: ", problem);
            exitCode_ = exitCode_ ? exitCode_ : 1;
        }
    }
    if (options_.dumpState && !engine::StateDump::writeTo(options_.dumpState->string())) exitCode_ = 1;
    return exitCode_;
}

void GameApp::tearDown() {
    if (!engine_) return;
    engine::StateDump::removeSection("prefs");
    engine::StateDump::removeSection("device");
    script_.reset();
    engine_->removeSystem(&engine::Sdk::system());
    frontEnd_.reset();
    engine_.reset();
    engine::Sdk::close(); // joins the service workers before anything they use goes away
    engine::Prefs::close();
}

} // namespace flipline
