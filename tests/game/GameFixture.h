#pragma once
// One run of the game's state and services on a fresh data folder: stored
// settings, device, the stand-ins and the engine host of a headless run with
// the stand-ins' per-frame driver. relaunch() ends the run and starts the next one on the same folder.
#include "game/state/GameConfig.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/host/EngineHost.h"
#include "platform/prefs/Prefs.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/Sdk.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace game_test {

constexpr float kFrame = 1.0f / 60.0f; // seconds

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "flipline-services-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::trunc) << text;
}

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::Clock::overrideNow({2027, 1, 5, 10, 0, 0});
        startRun();
    }
    void TearDown() override {
        endRun();
        engine::Clock::clearOverride();
    }

    /// Opens everything on the folder and makes a new engine (a new application start).
    void startRun() {
        engine::Log::clear();
        GameConfig::resetStatics();
        MainMenu::resetStatics();
        GameManager::resetStatics();
        engine::Prefs::open(folder.path());
        engine::Device::reset();
        engine::Device::open(folder.path());
        engine::Sdk::setDataFolder(folder.path());
        host_ = std::make_unique<engine::EngineHost>(engine::EngineHostOptions{.services = true});
        engine_ = &host_->engine();
    }
    /// Ends the application run.
    void endRun() {
        engine_ = nullptr;
        host_.reset();
        engine::Sdk::close();
        engine::Prefs::close();
    }
    void relaunch() {
        endRun();
        startRun();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->tick(kFrame);
    }
    /// Runs frames until the condition holds, waiting for worker results between them; false if it never does.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            engine::MainThread::waitForWork(std::chrono::milliseconds(2));
            engine_->tick(kFrame);
        }
        return done();
    }
    /// Lines of the log containing the text.
    static int logLinesWith(const std::string& text) {
        int count = 0;
        for (const std::string& line : engine::Log::recent()) count += line.find(text) != std::string::npos;
        return count;
    }

    TempFolder folder; // outlives every run
    std::unique_ptr<engine::EngineHost> host_;
    engine::Engine* engine_ = nullptr; // the host's
};

} // namespace game_test
