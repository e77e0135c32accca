#pragma once
// Plays a ride back from its kept poses: a solid copy of the bike rides the
// track again while the controls play, pause, change the speed (0.25x to 2x),
// scrub along the ride and switch between a camera that follows the bike from
// the side and one that circles it. Every frame it shows is the kept poses
// blended at the viewer's point in the ride, so slow motion is smooth and a
// seek is one look-up. It runs on real time: the game's clock may be stopped
// under it. While it is open its camera is the one drawn.
#include "game/ghost/PoseTrack.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Camera;
class Slider;
class Text;
class UiImage;
} // namespace engine

class GhostRider;
class PoseRecorder;

class ReplayViewer : public engine::Component {
public:
    static constexpr std::array<float, 4> kSpeeds = {0.25f, 0.5f, 1.0f, 2.0f};
    static constexpr double kStepSeconds = 5;    // a step back or on
    static constexpr float kOrbitDegreesPerSecond = 24;
    static constexpr engine::Color kChosenSpeed{0.2f, 0.36f, 0.7f, 1}; // the speed playing: white words on it read at 6:1
    static constexpr engine::Color kOtherSpeed{0.16f, 0.2f, 0.3f, 0.95f};

    engine::Ref<engine::GameObject> panel;          // the controls, shown while open
    engine::Ref<engine::Slider> scrub;              // 0 .. the ride's seconds
    engine::Ref<engine::Text> clock;                // "00:07.25 / 00:20.95  1x"
    engine::Ref<engine::Text> playLabel;            // "Pause" while playing, "Play" while not
    engine::Ref<engine::Text> cameraLabel;          // names the camera a press switches to
    std::vector<engine::Ref<engine::UiImage>> speedBackings; // one per speed, the chosen one lit
    engine::Ref<engine::GameObject> hideWhileOpen;  // what the viewer covers (the result panel), faded out meanwhile
    engine::Ref<engine::Camera> camera;             // the viewer's own view
    engine::Ref<PoseRecorder> recorder;             // keeps the ride being ridden

    /// Opens on `track` (ridden with bike model `bike` of the level's bike container), playing at 1x
    /// from the start; false when there is nothing to play.
    bool open(std::shared_ptr<const PoseTrack> track, int bike);
    /// Opens on the ride just ridden (its PoseRecorder's poses).
    void watchRideJustRidden();
    /// Closes, giving the screen back to what it covered.
    void close();

    void togglePlay();
    void setSpeed(float speed);
    /// Moves to a point of the ride (seconds from its start), clamped to it.
    void seek(double seconds);
    /// Steps by `seconds` (negative: back).
    void step(double seconds) { seek(position() + seconds); }
    void toggleCamera();
    /// The scrub slider moved to `seconds`: a seek, unless the viewer moved it itself.
    void slid(float seconds) {
        if (!settingSlider_) seek(seconds);
    }

    bool isOpen() const { return track_ != nullptr; }
    bool playing() const { return playing_; }
    float speed() const { return speed_; }
    bool orbiting() const { return orbiting_; }
    /// Seconds into the ride shown now.
    double position() const { return seconds_; }
    /// The track frame shown now (fractional between two).
    double frame() const { return track_ ? track_->frameAt(seconds_) : 0; }
    /// The rider posing the copy.
    GhostRider* rider() const;

    void update() override;
    void lateUpdate() override;

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;

private:
    void show();
    void placeCamera();
    void refreshControls();
    void switchCameras(bool toViewer);
    void cover(bool hidden);

    std::shared_ptr<const PoseTrack> track_;
    double seconds_ = 0;
    bool playing_ = false;
    float speed_ = 1;
    bool orbiting_ = false;
    float orbitYaw_ = 0; // degrees
    bool settingSlider_ = false;
    std::vector<engine::Ref<engine::Camera>> covered_; // cameras switched off while open
};
