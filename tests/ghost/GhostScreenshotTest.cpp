// Level 1 in a real window under Xvfb with its three-star ride's ghost beside the bike, then the
// replay viewer paused over the result after the finish; screenshot and read back. The ghost's
// poses are made here by a replay of that ride, as the game's own child replay would make them.
#include "game/ghost/GhostSource.h"
#include "game/ghost/PoseRecorder.h"
#include "platform/core/GameObject.h"
#include "platform/record/RecordingReader.h"
#include "platform/record/RecordingWriter.h"
#include "tests/support/Picture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WindowShots.h"
#include "tools/ridebot/RideRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

using test_support::accent;
using test_support::dark;
using test_support::Picture;
using test_support::white;

// Writes the ghost's poses where the level looks for them: the ride's recording with its pose lines.
bool keepPoses(const GhostSource::Ride& ride) {
    std::shared_ptr<PoseTrack> track;
    {
        auto run = ridebot::RideRun::replay(ride.recording);
        if (!run->started()) return false;
        while (run->advance(1)) {
        }
        track = std::make_shared<PoseTrack>(engine::GameObject::find("Ghost")->getComponent<PoseRecorder>()->track());
    }
    engine::ReadRecording read = engine::RecordingReader::load(ride.recording);
    if (!read.error.empty() || track->empty()) return false;
    read.recording.poses = track->samples();
    fs::create_directories(ride.poses.parent_path());
    std::ofstream(ride.poses) << engine::RecordingWriter::toText(read.recording);
    return true;
}

TEST(GhostScreenshotTest, TheGhostBesideTheBikeAndTheViewerPausedAfterTheFinish) {
    test_support::ScratchFolder dir("ghost-shots");
    test_support::WindowShots shots(dir.path());
    if (!shots.running()) GTEST_SKIP() << shots.skipReason();
    const fs::path data = shots.dataFolder("data");
    const auto ride = GhostSource::threeStarRide(kRides, data, 1);
    ASSERT_TRUE(ride) << "level 1 has no measured ride";
    ASSERT_TRUE(keepPoses(*ride)) << "the three-star ride of level 1 did not replay";

    // Full throttle with nitro to the finish (about 13 s), the result's count (about 15 s), then the replay.
    const auto script = shots.script(
        "frames 20\nkey down Space\nkey down Left Shift\nwait 1.2\nscreenshot " + (dir / "ghost.png").string() +
        "\ndump " + (dir / "riding.json").string() + "\nwait 19\nkey up Left Shift\nkey up Space\nwait 12\n"
        "tap Canvas/LevelCompletepanel/Box/Buttons/WatchReplay\nwait 4\n"
        "tap Canvas/ReplayPanel/Buttons/Play\nframes 10\n"
        "screenshot " + (dir / "viewer.png").string() + "\ndump " + (dir / "viewer.json").string() + "\n");
    ASSERT_TRUE(shots.run(data, script, "--scene 2 --level 1 --seed 7 --now 2027-01-05T10:00:00"));

    nlohmann::json riding, viewing;
    std::ifstream(dir / "riding.json") >> riding;
    std::ifstream(dir / "viewer.json") >> viewing;
    const nlohmann::json& ghost = riding["ghost"];
    ASSERT_TRUE(ghost["showing"].get<bool>()) << "the ghost was not riding: " << ghost.dump();
    const auto& bike = riding["ride"]["bike"]["position"];
    const float apart = std::abs(ghost["position"][0].get<float>() - bike[0].get<float>());
    EXPECT_LT(apart, 12.0f) << "the ghost rides beside the bike, on the screen: " << ghost.dump() << " " << bike.dump();
    EXPECT_TRUE(viewing["ghost"]["viewer"]["open"].get<bool>()) << viewing["ghost"].dump();
    EXPECT_FALSE(viewing["ghost"]["viewer"]["playing"].get<bool>()) << "paused";

    const Picture g = Picture::load(dir / "ghost.png");
    ASSERT_TRUE(g.pixels) << g.error;
    ASSERT_EQ(g.width, 1280);
    ASSERT_EQ(g.height, 720);
    // The ghost is pale and bluish where the scene behind is not: more such pixels than in the
    // same place of the viewer's picture (a ride without the ghost there) is asking too much of a
    // moving camera, so the picture only has to have them somewhere in the middle of the view.
    const int pale = g.count(200, 200, 1080, 560, [](int r, int gr, int b) { return b > 170 && gr > 150 && r > 120 && b > r + 12; });
    EXPECT_GT(pale, 150) << "no pale blue ghost in the middle of the view";

    const Picture v = Picture::load(dir / "viewer.png");
    ASSERT_TRUE(v.pixels) << v.error;
    // The viewer's bar: 190 units high along the bottom, dark, with the accent title, the slider's
    // accent fill and the buttons' white words.
    EXPECT_GT(v.count(0, 720 - 180, 1280, 720, dark), 1280 * 180 / 2) << "the bar";
    EXPECT_GT(v.count(20, 720 - 185, 200, 720 - 145, accent), 100) << "\"Replay\"";
    EXPECT_GT(v.count(200, 720 - 140, 1080, 720 - 20, white), 300) << "the buttons' words";
}

} // namespace
