#pragma once
// Keeps where the ridden bike and its rider were drawn, every game frame of the
// ride: from the first frame the riding timer moves (so the track's frames and
// the timer agree, see PoseTrack) to a few seconds after the ride ends. The
// replay viewer plays what it kept right after a finish; a replay of a
// recording keeps the same poses to the bit, which is what ghosts are made of.
// Samples are taken in lateUpdate, after every update has placed the limbs.
#include "game/ghost/PoseTrack.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <array>
#include <string_view>
#include <vector>

class PoseRecorder : public engine::Component {
public:
    /// The parts of a bike model whose pose moves during a ride, as paths below the model
    /// ("" is the model itself); parents come before their children.
    static const std::vector<std::string>& trackedParts();
    /// Seconds kept after the ride ends (the finish line and a little more).
    static constexpr double kSecondsAfterEnd = 3.0;
    /// Frames kept at most (ten minutes): a ride left standing does not fill the memory.
    static constexpr int64_t kMaxFrames = 36000;

    engine::Ref<engine::GameObject> bike; // the model ridden; the level's active bike when empty

    void lateUpdate() override;

    /// What was kept so far (empty before the ride's clock starts).
    const PoseTrack& track() const { return track_; }
    /// The whole path in the scene of every tracked part of `model` that it has.
    static std::vector<std::string> partPaths(const engine::GameObject& model);

    const engine::FieldTable& fields() const override;

private:
    void begin(engine::GameObject& model);

    PoseTrack track_;
    std::vector<engine::Ref<engine::GameObject>> parts_;
    std::vector<PoseTrack::Pose> frame_;
    float lastTimer_ = 0;
    bool timerSeen_ = false;
    int64_t framesAfterEnd_ = 0;
};
