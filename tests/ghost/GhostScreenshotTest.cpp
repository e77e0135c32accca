// Level 1 in a real window under Xvfb with its three-star ride's ghost beside the bike, then the
// replay viewer paused over the result after the finish; screenshot and read back. The ghost's
// poses are made here by a replay of that ride, as the game's own child replay would make them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "game/ghost/GhostSource.h"
#include "game/ghost/PoseRecorder.h"
#include "platform/core/GameObject.h"
#include "platform/record/RecordingReader.h"
#include "platform/record/RecordingWriter.h"
#include "tests/render/XvfbSession.h"
#include "tests/support/GameProcess.h"
#include "tools/ridebot/RideRun.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

struct Picture {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> pixels{nullptr, stbi_image_free};
    template <class Test> int count(int x0, int y0, int x1, int y1, Test test) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const unsigned char* p = pixels.get() + 3 * (size_t(y) * size_t(width) + size_t(x));
                n += test(p[0], p[1], p[2]) ? 1 : 0;
            }
        }
        return n;
    }
};

Picture load(const fs::path& file) {
    Picture picture;
    int channels = 0;
    picture.pixels.reset(stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 3));
    return picture;
}

bool white(int r, int g, int b) { return r > 215 && g > 215 && b > 215; }
bool dark(int r, int g, int b) { return r + g + b < 150; }
bool accent(int r, int g, int b) { return r > 200 && g > 110 && g < 200 && b < 110; }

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
    engine::test::XvfbSession xvfb;
    if (!xvfb.running()) GTEST_SKIP() << xvfb.skipReason();
    const fs::path dir = fs::temp_directory_path() / ("flipline-ghost-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path data = dir / "data";
    const auto ride = GhostSource::threeStarRide(kRides, data, 1);
    ASSERT_TRUE(ride) << "level 1 has no measured ride";
    ASSERT_TRUE(keepPoses(*ride)) << "the three-star ride of level 1 did not replay";

    const fs::path script = dir / "shots.txt";
    // Full throttle with nitro to the finish (about 13 s), the result's count (about 15 s), then the replay.
    std::ofstream(script) << "frames 20\nkey down Space\nkey down Left Shift\nwait 1.2\n"
                          << "screenshot " << (dir / "ghost.png").string() << "\ndump " << (dir / "riding.json").string()
                          << "\nwait 19\nkey up Left Shift\nkey up Space\nwait 12\n"
                          << "tap Canvas/LevelCompletepanel/Box/Buttons/WatchReplay\nwait 4\n"
                          << "tap Canvas/ReplayPanel/Buttons/Play\nframes 10\n"
                          << "screenshot " << (dir / "viewer.png").string() << "\ndump " << (dir / "viewer.json").string()
                          << "\n";
    const auto run = test_support::runGame("--data-dir " + data.string() + " --scene 2 --level 1 --seed 7"
                                           " --now 2027-01-05T10:00:00 --script " + script.string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_NE(run.output.find("on x11"), std::string::npos) << "no X11 window:\n" << run.output;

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

    const Picture g = load(dir / "ghost.png");
    ASSERT_TRUE(g.pixels) << stbi_failure_reason();
    ASSERT_EQ(g.width, 1280);
    ASSERT_EQ(g.height, 720);
    // The ghost is pale and bluish where the scene behind is not: more such pixels than in the
    // same place of the viewer's picture (a ride without the ghost there) is asking too much of a
    // moving camera, so the picture only has to have them somewhere in the middle of the view.
    const int pale = g.count(200, 200, 1080, 560, [](int r, int gr, int b) { return b > 170 && gr > 150 && r > 120 && b > r + 12; });
    EXPECT_GT(pale, 150) << "no pale blue ghost in the middle of the view";

    const Picture v = load(dir / "viewer.png");
    ASSERT_TRUE(v.pixels) << stbi_failure_reason();
    // The viewer's bar: 190 units high along the bottom, dark, with the accent title, the slider's
    // accent fill and the buttons' white words.
    EXPECT_GT(v.count(0, 720 - 180, 1280, 720, dark), 1280 * 180 / 2) << "the bar";
    EXPECT_GT(v.count(20, 720 - 185, 200, 720 - 145, accent), 100) << "\"Replay\"";
    EXPECT_GT(v.count(200, 720 - 140, 1080, 720 - 20, white), 300) << "the buttons' words";
    // FLIPLINE_SHOTS=folder keeps the pictures for a person to look at.
    if (const char* keep = std::getenv("FLIPLINE_SHOTS")) {
        for (const char* name : {"ghost.png", "viewer.png"}) fs::copy_file(dir / name, fs::path(keep) / name, fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

} // namespace
