#pragma once
// The stand-in scenes in a headless engine put together as the game's headless
// run does: scripted input, the UI, silent audio and the null renderer, with
// the build list 0 (an empty scene), 1 the stand-in menu, 2 the test track.
// Render and physics headers cannot meet in one file (both name a Bounds), so
// this header names the render side only by declaration.
#include "platform/core/Engine.h"
#include "platform/input/InputSystem.h"

#include <gtest/gtest.h>

#include <memory>

namespace content {
class TestTrackRider;
}
namespace engine {
class AudioLoop;
class RenderSystem;
class UiSystem;
} // namespace engine

namespace content_test {

constexpr float kFrame = 1.0f / 60.0f; // seconds, the headless frame

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    ~SceneFixture() override;

    /// Loads a scene by build index and runs the frame that swaps it in.
    void load(int buildIndex);
    /// Runs whole frames for about that many seconds.
    void run(float seconds);
    /// Runs single frames until `done` or `seconds` pass; true when `done` came.
    template <class Done> bool runUntil(Done done, float seconds) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            engine.tick(kFrame);
        }
        return done();
    }
    /// The test track's rider, or nullptr outside scene 2.
    content::TestTrackRider* rider() const;

    engine::Engine engine;
    engine::InputSystem input;
    std::unique_ptr<engine::UiSystem> ui;
    std::unique_ptr<engine::AudioLoop> audio;
    std::unique_ptr<engine::RenderSystem> render;
};

} // namespace content_test
