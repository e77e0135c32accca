// The ghost a player meets, with the game binary checking rides as it does for a player: a level
// with no best ride of the player's races the level's three-star ride, its poses made by a replay
// of the shipped ride; a finished ride is kept with the poses it was drawn with, and the next
// attempt at the level races that very ride, pose for pose.
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/GhostSource.h"
#include "game/ghost/PoseRecorder.h"
#include "game/replay/RideCheck.h"
#include "game/replay/RideFile.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/record/RecordingReader.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";
constexpr int kEvery = 20;       // frames between the poses compared
constexpr int kMaxFrames = 3600; // a minute: level 1 at full throttle takes far less

GhostRace* race() {
    const auto races = engine::Engine::current().findObjectsOfType<GhostRace>();
    return races.empty() ? nullptr : races.front();
}

// Steps the level, standing at the start (the ghost waits there too), until the ghost's poses are
// in: its worker reads them, or first has a check make them.
GhostRace* waitForGhost(ridebot::RideRun& run) {
    const auto deadline = std::chrono::steady_clock::now() + 4min;
    while (std::chrono::steady_clock::now() < deadline && run.advance(1)) {
        GhostRace* r = race();
        if (r && r->rider() && r->rider()->track()) return r;
        std::this_thread::sleep_for(20ms);
    }
    return nullptr;
}

PoseTrack posesOf(const fs::path& file) {
    const ReadRide read = RideFile::load(file);
    EXPECT_EQ(read.error, "") << file;
    std::string error;
    PoseTrack track = PoseTrack::fromSamples(read.ride.recording.poses, error);
    EXPECT_EQ(error, "") << file;
    return track;
}

// Every kEvery-th frame of the ride both cover, every body of `a` posed exactly as in `b` (frames
// counted from each track's first, the ride's first timed frame); the frames compared.
int expectSamePoses(const PoseTrack& a, const PoseTrack& b, const std::string& what) {
    EXPECT_EQ(a.bodyCount(), b.bodyCount()) << what;
    int compared = 0;
    const int64_t frames = std::min(a.frameCount(), b.frameCount());
    for (int64_t k = 0; k < frames && compared < 1000; k += kEvery, ++compared) {
        for (size_t i = 0; i < std::min(a.bodyCount(), b.bodyCount()); ++i) {
            const PoseTrack::Pose p = a.sampled(i, a.firstFrame() + k), q = b.sampled(i, b.firstFrame() + k);
            const bool same = p.position.x == q.position.x && p.position.y == q.position.y && p.position.z == q.position.z &&
                              p.rotation.x == q.rotation.x && p.rotation.y == q.rotation.y &&
                              p.rotation.z == q.rotation.z && p.rotation.w == q.rotation.w;
            if (!same) {
                ADD_FAILURE() << what << ": " << a.bodyPath(i) << " differs at ride frame " << k;
                return compared;
            }
        }
    }
    return compared;
}

// The largest distance between the bikes (body 0, the model) of two rides at the same ride frame.
float widestGap(const PoseTrack& a, const PoseTrack& b) {
    float widest = 0;
    for (int64_t k = 0; k < std::min(a.frameCount(), b.frameCount()); k += kEvery) {
        const engine::Vector3 d = a.sampled(0, a.firstFrame() + k).position - b.sampled(0, b.firstFrame() + k).position;
        widest = std::max(widest, std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z));
    }
    return widest;
}

// Rides the level at full throttle to its finish; at every grip the ghost's copy of the bike
// stands where the ghost's track has it at the frame the ghost shows. The poses the level kept.
PoseTrack rideBesideTheGhost(ridebot::RideRun& run, GhostRace& ghost) {
    ridebot::RideHands throttle;
    throttle.throttle = true;
    int looked = 0;
    while (!run.state().ended() && run.frame() < kMaxFrames && !run.ended()) {
        run.ride(throttle);
        const GhostRider* rider = ghost.rider();
        const engine::GameObject* copy = rider->ghost.get();
        if (!copy || !rider->showing()) continue;
        const engine::Vector3 at = copy->transform().position();
        const engine::Vector3 said = rider->track()->at(0, rider->frame()).position;
        EXPECT_NEAR(at.x, said.x, 1e-4f);
        EXPECT_NEAR(at.y, said.y, 1e-4f);
        ++looked;
    }
    EXPECT_TRUE(run.state().finished) << "level 1 at full throttle did not finish";
    EXPECT_GT(looked, 50) << "the ghost was not showing while the bike rode";
    const auto recorders = engine::Engine::current().findObjectsOfType<PoseRecorder>();
    return recorders.empty() ? PoseTrack() : recorders.front()->track();
}

class GhostFromKeptRidesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The checks are the game binary's, as in a player's run (a test binary is not the game).
        RideCheck::setGameBinary(FLIPLINE_BINARY);
        dir = fs::temp_directory_path() / ("flipline-ghost-kept-" + std::to_string(::getpid()));
        fs::remove_all(dir);
    }
    void TearDown() override {
        RideCheck::setGameBinary({});
        fs::remove_all(dir);
    }
    ridebot::RideSetup level1() const {
        ridebot::RideSetup setup;
        setup.level = 1;
        setup.bike = 0;
        setup.dataDir = dir / "data";
        return setup;
    }
    fs::path dir;
};

TEST_F(GhostFromKeptRidesTest, ALevelRacesItsThreeStarRideUntilThePlayersKeptRideTakesItsPlace) {
    const auto threeStar = GhostSource::threeStarRide(kRides, dir / "data", 1);
    ASSERT_TRUE(threeStar) << "level 1 has no measured ride";
    PoseTrack ridden;
    {
        ridebot::RideRun run(level1());
        ASSERT_TRUE(run.started());
        GhostRace* ghost = waitForGhost(run);
        ASSERT_TRUE(ghost) << "no ghost: the three-star ride's poses were not made";
        EXPECT_FALSE(ghost->ridingBest());
        ASSERT_TRUE(fs::exists(threeStar->poses)) << "the made poses are kept for the next attempt";
        expectSamePoses(*ghost->rider()->track(), posesOf(threeStar->poses), "the ghost against the kept three-star poses");
        ridden = rideBesideTheGhost(run, *ghost);
        ASSERT_EQ(run.finish(), 0); // waits for the check of the finished ride
    }
    // The kept poses of the shipped ride are those a replay of it draws.
    {
        auto replay = ridebot::RideRun::replay(threeStar->recording);
        ASSERT_TRUE(replay->started());
        while (replay->advance(1)) {
        }
        const auto recorders = engine::Engine::current().findObjectsOfType<PoseRecorder>();
        ASSERT_FALSE(recorders.empty());
        EXPECT_GT(expectSamePoses(recorders.front()->track(), posesOf(threeStar->poses), "the three-star ride's replay"), 10);
    }

    const fs::path best = dir / "data" / "rides" / "level1-bike0.ride";
    ASSERT_TRUE(fs::exists(best)) << "the finished ride was not kept";
    const PoseTrack kept = posesOf(best);
    EXPECT_GT(expectSamePoses(kept, ridden, "the kept ride against the ride as it was drawn"), 10);
    EXPECT_GT(widestGap(kept, posesOf(threeStar->poses)), 1.0f) << "the two rides must differ for this test to tell them apart";

    ridebot::RideRun again(level1());
    ASSERT_TRUE(again.started());
    GhostRace* ghost = waitForGhost(again);
    ASSERT_TRUE(ghost) << "no ghost on the second attempt";
    EXPECT_TRUE(ghost->ridingBest());
    EXPECT_GT(expectSamePoses(*ghost->rider()->track(), ridden, "the second attempt's ghost against the first ride"), 10);
    rideBesideTheGhost(again, *ghost);
}

} // namespace
