#pragma once
// The game's scenes in the engine host of a headless run, as the game's
// headless run makes it (scripted input, the UI, silent audio, the null
// renderer), with the build list: the splash slot an empty scene, then the
// menu and the gameplay scene at their SceneIndex, and the level files.
#include "game/state/SceneIndex.h"
#include "platform/core/Engine.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

class BikeController;

namespace content_test {

constexpr float kFrame = 1.0f / 60.0f; // seconds, the headless frame

/// Resets the game's statics and registers the build list and the level files, as the game does
/// before its first scene (the fixture does it before making its host).
void prepareGameScenes();

class SceneFixture : public ::testing::Test {
protected:
    SceneFixture();
    /// Joins the service workers a ride's analytics events started (a joinable thread at exit aborts).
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
    /// The ridden bike's controller, or nullptr outside a started level.
    BikeController* bike() const;

    engine::EngineHost host;
    engine::Engine& engine = host.engine();
};

} // namespace content_test
