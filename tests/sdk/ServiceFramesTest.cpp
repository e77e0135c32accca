// Service work lands in game frames, not in whatever frame the worker threads
// happened to finish in: a recorded ride that starts a fetch or a check must
// replay to the same frame however busy the machine is.
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/host/EngineHost.h"
#include "platform/sdk/MainThread.h"
#include "platform/sdk/RemoteConfigSdk.h"
#include "platform/sdk/Task.h"
#include "platform/sdk/TaskPool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f; // seconds

class ServiceFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        MainThread::bind();
        MainThread::clear();
        RemoteConfigSdk::reset();
        EngineHostOptions options = EngineHostOptions::bare();
        options.services = true;
        host = std::make_unique<EngineHost>(options);
    }
    void TearDown() override {
        host.reset();
        TaskPool::shutdown();
        MainThread::clear();
        RemoteConfigSdk::reset();
    }
    std::unique_ptr<EngineHost> host;
};

TEST_F(ServiceFramesTest, AWorkersContinuationLandsInTheNextFrameHoweverSlowTheWorker) {
    for (const int workMs : {0, 30, 150}) {
        const int64_t startedAfter = Time::frameCount();
        int64_t landed = -1;
        Task<void>::run([workMs] { std::this_thread::sleep_for(std::chrono::milliseconds(workMs)); })
            .continueWith([](Task<void>) { return 1; }) // a second worker hop
            .continueOnMainThread([&](Task<int>) { landed = Time::frameCount(); });
        for (int i = 0; i < 3; ++i) host->engine().tick(kFrame);
        EXPECT_EQ(landed, startedAfter + 1) << workMs << " ms of work";
    }
}

TEST_F(ServiceFramesTest, AFetchDelayIsGameTime) {
    RemoteConfigSdk::settings().fetchDelaySeconds = 0.5; // thirty frames
    const int64_t askedAfter = Time::frameCount();
    int64_t landed = -1;
    RemoteConfigSdk::fetchAsync(0).continueOnMainThread([&](Task<void>) { landed = Time::frameCount(); });
    // The frames run far faster than real time: a delay counted on the wall clock would not have passed.
    for (int i = 0; i < 40; ++i) host->engine().tick(kFrame);
    EXPECT_EQ(landed, askedAfter + 30);
    EXPECT_EQ(RemoteConfigSdk::info().lastFetchStatus, LastFetchStatus::Success);
}

} // namespace
