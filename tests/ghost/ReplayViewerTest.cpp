// The replay viewer plays a ride's kept poses: each speed moves through the ride at its rate on
// real time, a pause holds the frame, a scrub (by call or by the slider) shows exactly what playing
// showed at that point, the end stops and Play starts over, and closing gives the screen back.
#include "game/ghost/GhostRider.h"
#include "game/ghost/PoseRecorder.h"
#include "game/ghost/ReplayViewer.h"
#include "game/play/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tools/ridebot/RideRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

const fs::path kRide = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides" / "level1-bike0.rec";
constexpr float kFrame = 1.0f / 60; // seconds

class ReplayViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        run_ = ridebot::RideRun::replay(kRide);
        ASSERT_TRUE(run_->started());
        while (run_->advance(1)) {
        }
        viewer_ = engine::GameObject::find("Replay")->getComponent<ReplayViewer>();
        ASSERT_NE(viewer_, nullptr);
        track_ = std::make_shared<PoseTrack>(viewer_->recorder->track());
        ASSERT_FALSE(track_->empty());
        viewer_->watchRideJustRidden();
        ASSERT_TRUE(viewer_->isOpen());
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::current().tick(kFrame);
    }
    engine::GameObject* copy() const { return viewer_->rider()->ghost.get(); }
    PoseTrack::Pose shown() const { return {copy()->transform().position(), copy()->transform().rotation()}; }

    std::unique_ptr<ridebot::RideRun> run_;
    ReplayViewer* viewer_ = nullptr;
    std::shared_ptr<PoseTrack> track_;
};

TEST_F(ReplayViewerTest, EachSpeedMovesThroughTheRideAtItsRate) {
    const size_t bike = 0; // the model itself comes first in the track
    for (const float speed : ReplayViewer::kSpeeds) {
        SCOPED_TRACE(speed);
        viewer_->seek(2.0);
        viewer_->setSpeed(speed);
        EXPECT_EQ(viewer_->speed(), speed);
        EXPECT_TRUE(viewer_->playing());
        frames(60);
        EXPECT_NEAR(viewer_->position(), 2.0 + speed, 1e-4);
        const PoseTrack::Pose want = track_->at(bike, viewer_->frame());
        EXPECT_LT(engine::Vector3::distance(shown().position, want.position), 1e-4f);
        EXPECT_NE(viewer_->clock->text().find(speed < 1 ? (speed == 0.25f ? "0.25x" : "0.5x") : (speed == 1 ? "1x" : "2x")),
                  std::string::npos)
            << viewer_->clock->text();
    }
    viewer_->setSpeed(3); // not one of the speeds: nothing changes
    EXPECT_EQ(viewer_->speed(), 2.0f);
}

TEST_F(ReplayViewerTest, PauseHoldsTheFrameAndPlayGoesOnFromIt) {
    frames(30);
    viewer_->togglePlay();
    EXPECT_FALSE(viewer_->playing());
    EXPECT_EQ(viewer_->playLabel->text(), "Play");
    const double held = viewer_->position();
    const PoseTrack::Pose before = shown();
    frames(45);
    EXPECT_EQ(viewer_->position(), held);
    EXPECT_EQ(shown().position, before.position);
    viewer_->togglePlay();
    EXPECT_EQ(viewer_->playLabel->text(), "Pause");
    frames(6);
    EXPECT_NEAR(viewer_->position(), held + 0.1, 1e-4);
}

TEST_F(ReplayViewerTest, AScrubShowsExactlyWhatPlayingShowedThere) {
    // Play from the start at 1x and note what each tenth frame showed.
    viewer_->seek(0);
    struct Seen {
        double seconds;
        PoseTrack::Pose pose;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 20; ++i) {
        frames(10);
        seen.push_back({viewer_->position(), shown()});
    }
    viewer_->togglePlay();
    // Back to each point, by a call and by the slider, in a jumbled order.
    for (size_t k = 0; k < seen.size(); ++k) {
        const Seen& s = seen[(k * 7) % seen.size()];
        viewer_->seek(s.seconds);
        EXPECT_EQ(shown().position, s.pose.position) << "seek to " << s.seconds;
        EXPECT_EQ(shown().rotation, s.pose.rotation) << "seek to " << s.seconds;
        frames(1); // paused: the next frame shows the same
        EXPECT_EQ(shown().position, s.pose.position) << "a frame after the seek to " << s.seconds;
    }
    const Seen& last = seen.back();
    viewer_->scrub->setValue(static_cast<float>(last.seconds));
    EXPECT_NEAR(viewer_->position(), last.seconds, 1e-5) << "the slider seeks";
    EXPECT_LT(engine::Vector3::distance(shown().position, last.pose.position), 1e-3f);
    viewer_->seek(-5);
    EXPECT_EQ(viewer_->position(), 0) << "a seek before the start shows the start";
    viewer_->seek(1e6);
    EXPECT_EQ(viewer_->position(), track_->seconds()) << "a seek past the end shows the end";
}

TEST_F(ReplayViewerTest, TheEndStopsAndPlayStartsOver) {
    viewer_->seek(track_->seconds() - 0.5);
    viewer_->setSpeed(2);
    frames(40);
    EXPECT_FALSE(viewer_->playing());
    EXPECT_EQ(viewer_->position(), track_->seconds());
    viewer_->togglePlay();
    EXPECT_TRUE(viewer_->playing());
    EXPECT_EQ(viewer_->position(), 0);
}

TEST_F(ReplayViewerTest, ItsCameraShowsTheRideAndClosingGivesTheScreenBack) {
    engine::Camera* own = viewer_->camera.get();
    EXPECT_EQ(engine::Camera::main(), own) << "while open the viewer's camera is drawn";
    const engine::Vector3 bike = copy()->transform().position();
    EXPECT_LT(engine::Vector3::distance(own->transform().position(), bike), 20.0f);
    viewer_->toggleCamera();
    EXPECT_TRUE(viewer_->orbiting());
    EXPECT_EQ(viewer_->cameraLabel->text(), "Follow");
    frames(30);
    // The orbit looks at the bike from wherever it has got to.
    const engine::Vector3 toBike = (copy()->transform().position() - own->transform().position()).normalized();
    EXPECT_GT(engine::Vector3::dot(toBike, own->transform().forward()), 0.95f);
    viewer_->close();
    EXPECT_FALSE(viewer_->isOpen());
    EXPECT_FALSE(viewer_->panel->activeSelf());
    EXPECT_NE(engine::Camera::main(), own);
    EXPECT_FALSE(copy() && copy()->activeSelf()) << "the copy goes with the viewer";
}

} // namespace
