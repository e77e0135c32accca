// The ghost rides a recorded ride exactly: the poses a replay keeps, given to the ghost of a second
// replay of the same ride, put the ghost on the bike frame after frame; the splits at the
// checkpoints say how far ahead or behind it the rider is; and none of it moves the ride's hash.
#include "game/ghost/GhostRace.h"
#include "game/ghost/GhostRider.h"
#include "game/ghost/GhostSetting.h"
#include "game/ghost/PoseRecorder.h"
#include "game/play/GameManager.h"
#include "game/state/StoredKeys.h"
#include "platform/prefs/Prefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "tools/ridebot/RideManifest.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";
const char* kRide = "level1-bike0.rec";
constexpr int kEvery = 20; // frames between the poses compared

engine::GameObject* ghostHolder() { return engine::GameObject::find("Ghost"); }

// The poses a replay of the ride keeps.
std::shared_ptr<PoseTrack> posesOf(const fs::path& ride) {
    auto run = ridebot::RideRun::replay(ride);
    if (!run->started()) return nullptr;
    while (run->advance(1)) {
    }
    engine::GameObject* holder = ghostHolder();
    const PoseRecorder* recorder = holder ? holder->getComponent<PoseRecorder>() : nullptr;
    return recorder ? std::make_shared<PoseTrack>(recorder->track()) : nullptr;
}

// The same track starting `frames` later (the ghost waits at its start that long) or, for a
// negative count, that many frames into the ride (the ghost is away that much sooner).
std::shared_ptr<PoseTrack> shifted(const PoseTrack& track, int frames) {
    std::vector<engine::PoseSample> samples;
    for (const engine::PoseSample& s : track.samples()) {
        if (frames < 0 && s.frame < track.firstFrame() - frames) continue;
        if (frames > 0 && s.frame == track.firstFrame()) {
            for (int f = 0; f < frames; ++f) samples.push_back({s.frame + f, s.body, s.position, s.rotation});
        }
        samples.push_back({s.frame + std::max(frames, 0), s.body, s.position, s.rotation});
    }
    std::stable_sort(samples.begin(), samples.end(), [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::string error;
    auto out = std::make_shared<PoseTrack>(PoseTrack::fromSamples(samples, error));
    EXPECT_TRUE(error.empty()) << error;
    return out;
}

std::string measuredHash() {
    for (const ridebot::MeasuredRide& r : ridebot::RideManifest::read(kRides / "release-hashes.txt")) {
        if (r.file == kRide) return r.hash;
    }
    return {};
}

// Compares, in lateUpdate (where the bike shows its drawn pose, after the ghost was posed), the
// ghost with the bike at every kEvery-th frame of the ride.
class GhostProbe : public engine::Component {
public:
    std::shared_ptr<PoseTrack> track;
    const GhostRider* rider = nullptr;
    int compared = 0;
    bool showed = false;

    void lateUpdate() override {
        const GameManager* manager = GameManager::instance.get();
        engine::GameObject* bike = manager ? manager->activeBike() : nullptr;
        engine::GameObject* ghost = rider->ghost.get();
        if (!bike || !ghost || !manager->isTimeRun || engine::Time::frameCount() % kEvery != 0) return;
        if (rider->frame() > static_cast<double>(track->lastFrame())) return;
        showed = showed || rider->showing();
        for (size_t b = 0; b < track->bodyCount(); ++b) {
            const std::string& path = track->bodyPath(b);
            const std::string below = path.size() > bike->path().size() ? path.substr(bike->path().size() + 1) : "";
            const engine::GameObject* real = below.empty() ? bike : bike->findChild(below);
            const engine::GameObject* copy = below.empty() ? ghost : ghost->findChild(below);
            ASSERT_TRUE(real && copy) << path;
            // The track at the ghost's frame is the ride's pose now, to the bit ...
            const PoseTrack::Pose kept = track->at(b, rider->frame());
            EXPECT_EQ(kept.position, real->transform().position()) << path << " at frame " << engine::Time::frameCount();
            EXPECT_EQ(kept.rotation, real->transform().rotation()) << path << " at frame " << engine::Time::frameCount();
            // ... and the copy stands there (within what a world pose set under a parent keeps).
            EXPECT_LT(engine::Vector3::distance(copy->transform().position(), real->transform().position()), 1e-4f) << path;
            EXPECT_LT(engine::Quaternion::angle(copy->transform().rotation(), real->transform().rotation()), 0.05f) << path;
        }
        ++compared;
    }
};

TEST(GhostRideTest, TheGhostOfARideRidesOnTheBikeWhenTheRideIsRiddenAgain) {
    const std::shared_ptr<PoseTrack> track = posesOf(kRides / kRide);
    ASSERT_TRUE(track && !track->empty()) << "the replay kept no poses";
    ASSERT_EQ(track->bodyCount(), PoseRecorder::trackedParts().size()) << "every moving part of the bike is kept";

    auto run = ridebot::RideRun::replay(kRides / kRide);
    ASSERT_TRUE(run->started());
    run->advance(1);
    auto* race = ghostHolder()->getComponent<GhostRace>();
    ASSERT_TRUE(race->ride(track, 0));
    auto* probe = engine::GameObject::create("GhostProbe")->addComponent<GhostProbe>();
    probe->track = track;
    probe->rider = race->rider();
    while (run->advance(1)) {
    }
    EXPECT_TRUE(probe->showed);
    EXPECT_GT(probe->compared, 20);
    EXPECT_EQ(run->stateHash(), measuredHash()) << "a ghost beside the ride moved the ride";
}

TEST(GhostRideTest, SplitsAtTheCheckpointsSayHowFarAheadOrBehindTheGhostTheRiderIs) {
    const std::shared_ptr<PoseTrack> track = posesOf(kRides / kRide);
    ASSERT_TRUE(track && !track->empty());
    struct Case {
        int shift;         // frames the ghost's ride starts later (negative: sooner)
        const char* split; // what the HUD shows at each checkpoint
        const char* name;
    };
    const std::vector<Case> cases = {
        {0, "0.00 s", "the same ride: level with the ghost"},
        {-30, "+0.50 s", "a ghost half a second quicker: the rider is behind"},
        {45, "-0.75 s", "a ghost three quarters of a second slower: the rider is ahead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = ridebot::RideRun::replay(kRides / kRide);
        ASSERT_TRUE(run->started());
        run->advance(1);
        auto* race = ghostHolder()->getComponent<GhostRace>();
        ASSERT_TRUE(race->ride(shifted(*track, c.shift), 0));
        int shown = 0;
        bool up = false;
        std::string text;
        while (run->advance(1)) {
            const bool now = race->splitBox->activeSelf() && race->splitBox->activeInHierarchy();
            if (now && !up) {
                ++shown;
                text = race->splitText->text();
                EXPECT_EQ(text, c.split);
            }
            up = now;
        }
        EXPECT_EQ(shown, 1) << "level 1 has one checkpoint";
        EXPECT_EQ(run->stateHash(), measuredHash()) << "the split's text is not part of the ride";
    }
}

TEST(GhostRideTest, SwitchingTheGhostOffHidesItAndItsSplitsAndIsStored) {
    const std::shared_ptr<PoseTrack> track = posesOf(kRides / kRide);
    ASSERT_TRUE(track && !track->empty());
    auto run = ridebot::RideRun::replay(kRides / kRide);
    ASSERT_TRUE(run->started());
    run->advance(1);
    EXPECT_FALSE(engine::Prefs::hasKey(StoredKeys::GhostRider)) << "the setting is stored only once it is switched";
    auto* race = ghostHolder()->getComponent<GhostRace>();
    ASSERT_TRUE(race->ride(track, 0));
    auto* setting = engine::GameObject::find("Ghost")->addComponent<GhostSetting>();
    run->advance(120);
    ASSERT_TRUE(race->rider()->showing());
    setting->Toggle();
    EXPECT_EQ(engine::Prefs::getInt(StoredKeys::GhostRider, -1), 0);
    EXPECT_FALSE(race->rider()->showing()) << "the ghost riding now goes";
    bool splitShown = false;
    while (run->advance(1)) splitShown = splitShown || race->splitBox->activeInHierarchy();
    EXPECT_FALSE(splitShown) << "no split without a ghost";
    setting->Toggle();
    EXPECT_EQ(engine::Prefs::getInt(StoredKeys::GhostRider, -1), 1);
}

} // namespace
