#pragma once
// A ride's drawn poses, body by body, one sample per game frame (1/60 s), read
// back at any point between frames: positions blend straight, rotations along
// the shorter arc. The ghost, the replay viewer and the scrub slider read it;
// finding a frame is one index, so a seek anywhere costs the same.
//
// The first sampled frame is the first frame of the ride's clock (the riding
// timer shows 1/60 s at its end), so "seconds into the ride" and "frame" map
// one to one: frame = firstFrame() + seconds * 60 - 1.
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/record/Recording.h"

#include <cstdint>
#include <string>
#include <vector>

class PoseTrack {
public:
    struct Pose {
        engine::Vector3 position; // world metres
        engine::Quaternion rotation;
    };

    static constexpr double kFramesPerSecond = 60;

    PoseTrack() = default;
    /// The track of these samples (in frame order, as a recording keeps them). A body missing
    /// from a frame holds its last pose; `error` says why a track cannot be made (no samples,
    /// frames going back) and the track is then empty.
    static PoseTrack fromSamples(const std::vector<engine::PoseSample>& samples, std::string& error);

    bool empty() const { return bodies_.empty() || last_ < first_; }
    int64_t firstFrame() const { return first_; }
    int64_t lastFrame() const { return last_; }
    /// Game frames sampled, first to last.
    int64_t frameCount() const { return empty() ? 0 : last_ - first_ + 1; }
    /// Seconds of ride the track covers (its first frame ends at 1/60 s).
    double seconds() const { return static_cast<double>(frameCount()) / kFramesPerSecond; }
    /// The frame (fractional between two) at `seconds` into the ride, not clamped.
    double frameAt(double seconds) const { return static_cast<double>(first_ - 1) + seconds * kFramesPerSecond; }
    /// Seconds into the ride at the end of `frame`.
    double secondsAt(double frame) const { return (frame - static_cast<double>(first_ - 1)) / kFramesPerSecond; }

    size_t bodyCount() const { return bodies_.size(); }
    /// The object path of body `index`, as the recorded scene named it.
    const std::string& bodyPath(size_t index) const { return bodies_[index].path; }
    /// The index of the body at `path`, or bodyCount() when the track has none.
    size_t bodyIndex(const std::string& path) const;
    /// Where body `index` was drawn at `frame`, blended between the frames either side; before
    /// the first frame the first pose, after the last the last.
    Pose at(size_t index, double frame) const;
    /// The pose exactly as sampled at a whole frame (clamped to the track).
    Pose sampled(size_t index, int64_t frame) const;

    /// Starts a track of these bodies at `firstFrame`, to be filled a frame at a time.
    PoseTrack(int64_t firstFrame, std::vector<std::string> paths);
    /// Adds the next frame: one pose per body, in the order the track was made with.
    void append(const std::vector<Pose>& frame);
    /// The samples a recording keeps (frame by frame, body by body).
    std::vector<engine::PoseSample> samples() const;

private:
    struct Body {
        std::string path;
        std::vector<Pose> poses; // one per frame from first_
    };
    std::vector<Body> bodies_;
    int64_t first_ = 0, last_ = -1;
};
