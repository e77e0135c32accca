#pragma once
#include "app/AppOptions.h"
#include "app/ScriptRunner.h"

#include <memory>

namespace engine {
class Engine;
}

namespace flipline {

class FrontEnd;

/// One run of the game: sets up the data folder, the stored settings, the
/// device, the engine and its systems, then drives frames until the run ends.
/// The app owns the loop; nothing below it sleeps or reads the wall clock.
class GameApp {
public:
    explicit GameApp(AppOptions options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    /// Runs to the end; returns the process exit code.
    int run();

private:
    bool setUp();
    void openPlayerData();
    bool startServices();
    void loadFirstScene();
    void openFrontEnd();
    void offerHeadlessDemo(const std::string& why);
    void writeFinalScreenshot();
    void tearDown();
    AutomationHooks makeHooks();
    /// One frame of `seconds`; false when the run should end.
    bool frame(float seconds);
    void sendToBackground(bool background);

    AppOptions options_;
    std::filesystem::path dataDir_;
    engine::Engine* engine_ = nullptr; // the front end's
    std::unique_ptr<FrontEnd> frontEnd_;
    std::unique_ptr<ScriptRunner> script_;
    int exitCode_ = 0;
    int64_t framesRun_ = 0;
    double secondsSinceRetry_ = 0;
};

} // namespace flipline
