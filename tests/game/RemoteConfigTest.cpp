// The remote value "InterStart" on the remote-configuration stand-in, across
// two application runs: a run reads what an earlier run activated.
#include "GameFixture.h"

#include "game/services/AnalyticsManager.h"
#include "game/services/RemoteConfig.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/RemoteConfigSdk.h"

#include <thread>

using namespace engine;
using game_test::GameFixture;

namespace {

class RemoteConfigTest : public GameFixture {
protected:
    void serve(const std::string& serviceFile) {
        game_test::writeText(folder.path() / "remote-config.json", serviceFile);
        RemoteConfigSdk::open(folder.path());
    }
    /// Starts the analytics manager and waits for the fetch's continuation to finish.
    void runFetch() {
        AnalyticsManager::Instance();
        ASSERT_TRUE(runUntil([] {
            return Log::contains("Remote inter show") || Log::contains("Fetch encountered an error.") ||
                   Log::contains("Fetch canceled.");
        }));
    }
    /// Waits for the activation that the successful fetch started on a worker.
    void waitForActivation() {
        const auto active = folder.path() / "remote-config-active.json";
        for (int i = 0; i < 500 && !std::filesystem::exists(active); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(std::filesystem::exists(active));
    }
};

TEST_F(RemoteConfigTest, ValueReachesTheGameAtTheRunAfterItWasActivated) {
    struct Case {
        const char* service;
        int firstRun;
        int secondRun;
        const char* name;
    };
    const Case cases[] = {
        {R"({"values": {"InterStart": 1}, "fetchDelaySeconds": 0})", 0, 1, "value 1"},
        {R"({"values": {"InterStart": 0}, "fetchDelaySeconds": 0})", 0, 0, "value 0"},
        {R"({"values": {"InterStart": 4294967297}, "fetchDelaySeconds": 0})", 0, 1, "2^32 + 1 keeps its low 32 bits"},
        {R"({"values": {}, "fetchDelaySeconds": 0})", 0, 0, "missing key: the in-app default"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder.path() / "remote-config-active.json");
        serve(c.service);
        runFetch();
        EXPECT_EQ(GameConfig::interStartGame, c.firstRun) << "never activated before: the default";
        EXPECT_TRUE(Log::contains("Fetch completed successfully!"));
        EXPECT_TRUE(Log::contains("Remote data loaded and ready (last fetch time 2027-01-05T10:00:00)."));
        waitForActivation();
        relaunch();
        runFetch();
        EXPECT_EQ(GameConfig::interStartGame, c.secondRun);
        EXPECT_TRUE(Log::contains(std::to_string(c.secondRun) + "Remote inter show"));
        relaunch();
    }
}

TEST_F(RemoteConfigTest, FailedFetchKeepsTheValueAndLogsWhy) {
    struct Case {
        const char* result;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"error", {"Fetch encountered an error.", "Fetch failed for unknown reason"}},
        {"throttled", {"Fetch encountered an error.", "Fetch throttled until 2027-01-05T11:00:00"}},
        {"canceled", {"Fetch canceled."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        serve(std::string(R"({"values": {"InterStart": 1}, "fetchDelaySeconds": 0, "fetchResult": ")") + c.result +
              R"(", "throttleSeconds": 3600})");
        GameConfig::interStartGame = 7;
        runFetch();
        frames(2);
        for (const std::string& line : c.lines) EXPECT_TRUE(Log::contains(line)) << line;
        EXPECT_FALSE(Log::contains("Remote inter show"));
        EXPECT_EQ(GameConfig::interStartGame, 7);
        relaunch();
    }
}

// Under ThreadSanitizer (build-services-tsan) this is the proof that the
// start-up and fetch continuations write game state on the main thread only:
// the main thread reads the plain fields every frame, with no lock and nothing
// else (not even the log) ordering it against the workers that check, fetch
// and activate. A continuation writing them on a worker is reported as a race.
TEST_F(RemoteConfigTest, ContinuationsWriteGameStateOnTheMainThreadOnly) {
    serve(R"({"values": {"InterStart": 1}, "fetchDelaySeconds": 0.05})");
    game_test::writeText(folder.path() / "remote-config-active.json", R"({"values": {"InterStart": 3}})");
    RemoteConfigSdk::open(folder.path());
    GameConfig::interStartGame = 9;
    AnalyticsManager* manager = AnalyticsManager::Instance();
    int availableFrames = 0;
    const bool finished = runUntil([&] {
        availableFrames += manager->dependencyStatus == DependencyStatus::Available;
        return GameConfig::interStartGame != 9;
    });
    ASSERT_TRUE(finished);
    EXPECT_EQ(GameConfig::interStartGame, 3) << "the value activated in an earlier run";
    EXPECT_GT(availableFrames, 0);
    EXPECT_TRUE(Log::contains("3Remote inter show"));
}

TEST_F(RemoteConfigTest, SceneComponentRunsItsOwnFetch) {
    serve(R"({"values": {"InterStart": 1}, "fetchDelaySeconds": 0})");
    GameObject::create("Remote")->addComponent<RemoteConfig>();
    ASSERT_TRUE(runUntil([] { return Log::contains("Remote inter show"); }));
    EXPECT_EQ(logLinesWith("Fetching data..."), 1);
    EXPECT_TRUE(AnalyticsSdk::events().empty()) << "no retention check of its own";
}

} // namespace
