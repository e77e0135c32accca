// A ride played in a real window under Xvfb, with SDL events injected as a player's
// keyboard, mouse, finger and controller would send them at real-time moments, is
// recorded; replayed headless by the binary it must end in the same game state.
// Skipped with the reason when Xvfb is missing.
#include "app/GameApp.h"
#include "platform/input/sdl/SyntheticSdlEvent.h"
#include "platform/record/RecordingReader.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"

#include <SDL.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using engine::SyntheticSdlEvent;
using namespace std::chrono_literals;

namespace {

constexpr int64_t kFrames = 480; // eight seconds of game: the window cannot run them faster

void push(const SyntheticSdlEvent& event) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PushEvent(const_cast<SDL_Event*>(&event.get()));
}

// The player: about two seconds of input, all of it sent before the run can end. It starts a
// second and a half after the window opens, so the level is riding even on a busy machine where
// the first frames (shaders, level build) take long: a press before the ride exists is lost.
void play() {
    for (int i = 0; i < 2000 && !SDL_WasInit(SDL_INIT_VIDEO); ++i) std::this_thread::sleep_for(10ms);
    std::this_thread::sleep_for(1500ms);
    push(SyntheticSdlEvent::key(true, "Up"));
    push(SyntheticSdlEvent::mouseMove(640, 360));
    push(SyntheticSdlEvent::mouseButton(true, 1, 640, 360));
    std::this_thread::sleep_for(80ms);
    push(SyntheticSdlEvent::mouseButton(false, 1, 641, 362));
    push(SyntheticSdlEvent::controllerAxis(5, 32767)); // the right trigger: throttle
    std::this_thread::sleep_for(600ms);
    push(SyntheticSdlEvent::key(true, "Right"));
    std::this_thread::sleep_for(250ms);
    push(SyntheticSdlEvent::key(false, "Right"));
    push(SyntheticSdlEvent::controllerButton(true, 0)); // A: hop
    push(SyntheticSdlEvent::finger(0, 7, 0.25f, 0.75f));
    std::this_thread::sleep_for(50ms);
    push(SyntheticSdlEvent::controllerButton(false, 0));
    push(SyntheticSdlEvent::finger(2, 7, 0.26f, 0.74f));
    std::this_thread::sleep_for(400ms);
    push(SyntheticSdlEvent::controllerAxis(5, 0));
    push(SyntheticSdlEvent::key(false, "Up"));
    push(SyntheticSdlEvent::key(true, "Down"));
    std::this_thread::sleep_for(200ms);
    push(SyntheticSdlEvent::key(false, "Down"));
}

bool logMentions(const nlohmann::json& dump, const std::string& text) {
    for (const auto& line : dump["log"]) {
        if (line.is_string() && line.get<std::string>().find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(WindowReplayTest, ARidePlayedInAWindowReplaysHeadlessToTheSameState) {
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path dir = fs::temp_directory_path() / ("flipline-window-replay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    flipline::AppOptions options;
    options.dataDir = dir / "data";
    options.scene = 2;
    options.frames = kFrames;
    options.record = dir / "window.rec";
    options.dumpState = dir / "window.json";
    std::thread player(play);
    const int exitCode = flipline::GameApp(options).run();
    player.join();
    ASSERT_EQ(exitCode, 0);
    const nlohmann::json window = nlohmann::json::parse(std::ifstream(dir / "window.json"));
    ASSERT_TRUE(logMentions(window, "on x11")) << "the run did not get an X11 window:\n" << window["log"].dump(1);

    const engine::ReadRecording read = engine::RecordingReader::load(dir / "window.rec");
    ASSERT_EQ(read.error, "");
    EXPECT_EQ(read.recording.lastFrame, kFrames);
    std::set<std::string> kinds;
    for (const auto& e : read.recording.events) {
        if (e.kind != engine::RecordedEvent::Kind::Input) continue;
        switch (e.input.type) {
        case engine::InputEventType::KeyDown: kinds.insert(std::string(engine::keyName(e.input.key))); break;
        case engine::InputEventType::PointerDown: kinds.insert("pointer " + std::to_string(e.input.pointerId)); break;
        case engine::InputEventType::GamepadButtonDown:
            kinds.insert("pad " + std::string(engine::gamepadButtonName(e.input.gamepadButton)));
            break;
        case engine::InputEventType::GamepadAxisMove:
            kinds.insert("axis " + std::string(engine::gamepadAxisName(e.input.gamepadAxis)));
            break;
        default: break;
        }
    }
    for (const char* kind : {"Up", "Right", "Down", "pointer -1", "pointer 0", "pad A", "axis RightTrigger"}) {
        EXPECT_TRUE(kinds.count(kind)) << "no " << kind << " in the recording";
    }

    const auto replay = test_support::runGame("--headless --replay " + (dir / "window.rec").string() + " --dump-state " +
                                              (dir / "replayed.json").string());
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    const auto idle = test_support::runGame("--headless --scene 2 --frames " + std::to_string(kFrames) + " --data-dir " +
                                            (dir / "idle").string() + " --dump-state " + (dir / "idle.json").string());
    ASSERT_EQ(idle.exitCode, 0) << idle.output;
    const nlohmann::json replayed = nlohmann::json::parse(std::ifstream(dir / "replayed.json"));
    const nlohmann::json untouched = nlohmann::json::parse(std::ifstream(dir / "idle.json"));
    ASSERT_NE(window["ride"], untouched["ride"]) << "the injected input never reached the ride";
    EXPECT_EQ(replayed["ride"], window["ride"]);
    EXPECT_EQ(replayed["frame"], window["frame"]);
    EXPECT_EQ(replayed["hash"], window["hash"]);
    fs::remove_all(dir);
}

} // namespace
