/*
 * Keeps one pose array per body, where the pose of a frame sits at index frame - first_. A track
 * is made whole by fromSamples(), which fills gaps, or grown with the path constructor and
 * append(). sampled() reads one clamped frame, at() blends two of them, and samples() flattens the
 * arrays for a recording.
 */
#include "game/ghost/PoseTrack.h"

#include <algorithm>
#include <cmath>
#include <map>

PoseTrack PoseTrack::fromSamples(const std::vector<engine::PoseSample>& samples, std::string& error) {
    PoseTrack track;
    error.clear();
    if (samples.empty()) {
        error = "it holds no pose samples";
        return track;
    }
    track.first_ = samples.front().frame;
    track.last_ = samples.back().frame;
    // Refused before the frame count is worked out, since a negative difference would turn into a
    // huge size_t below.
    if (track.first_ < 1 || track.last_ < track.first_) {
        error = "its pose frames run from " + std::to_string(track.first_) + " to " + std::to_string(track.last_);
        return {};
    }
    const size_t frames = static_cast<size_t>(track.last_ - track.first_ + 1);
    std::map<std::string, size_t> index;
    int64_t previous = track.first_;
    for (const engine::PoseSample& s : samples) {
        // Equal frame numbers pass, because the bodies of one frame arrive as separate samples.
        if (s.frame < previous) {
            error = "its pose frames go back (" + std::to_string(s.frame) + " after " + std::to_string(previous) + ")";
            return {};
        }
        previous = s.frame;
        auto [it, added] = index.emplace(s.body, track.bodies_.size());
        if (added) {
            track.bodies_.push_back({s.body, {}});
            track.bodies_.back().poses.reserve(frames);
        }
        Body& body = track.bodies_[it->second];
        const size_t at = static_cast<size_t>(s.frame - track.first_);
        // Frames this body skipped hold its last pose (or, before its first sample, this one).
        const Pose pose{s.position, s.rotation};
        const Pose hold = body.poses.empty() ? pose : body.poses.back();
        // With first_ at 100 and a body sampled at 100 and then 103, at is 3: the array grows from
        // 1 to 3 by repeating the pose of 100, and the new pose lands at index 3. A second sample
        // for the same frame cuts the first one off here and replaces it.
        body.poses.resize(at, hold);
        body.poses.push_back(pose);
    }
    // Bodies whose samples stop early hold their last pose to the end. Each body was created
    // together with a pose, so back() is valid.
    for (Body& body : track.bodies_) body.poses.resize(frames, body.poses.back());
    return track;
}

size_t PoseTrack::bodyIndex(const std::string& path) const {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        if (bodies_[i].path == path) return i;
    }
    return bodies_.size();
}

PoseTrack::Pose PoseTrack::sampled(size_t index, int64_t frame) const {
    const std::vector<Pose>& poses = bodies_[index].poses;
    const int64_t at = std::clamp<int64_t>(frame - first_, 0, static_cast<int64_t>(poses.size()) - 1);
    return poses[static_cast<size_t>(at)];
}

PoseTrack::Pose PoseTrack::at(size_t index, double frame) const {
    // Frame 12.25 gives sample 12 and t = 0.25, a quarter of the way to sample 13.
    const double whole = std::floor(frame);
    const float t = static_cast<float>(frame - whole);
    const int64_t before = static_cast<int64_t>(whole);
    const Pose a = sampled(index, before);
    // On a whole frame (or outside the track) the sample itself, bit for bit.
    if (t <= 0 || before < first_ || before >= last_) return a;
    const Pose b = sampled(index, before + 1);
    return {engine::Vector3::lerpUnclamped(a.position, b.position, t), engine::Quaternion::slerp(a.rotation, b.rotation, t)};
}

// last_ starts one below first_, so the track has bodies but counts as empty; the first append()
// makes the two equal, which is one frame.
PoseTrack::PoseTrack(int64_t firstFrame, std::vector<std::string> paths) : first_(firstFrame), last_(firstFrame - 1) {
    for (std::string& path : paths) bodies_.push_back({std::move(path), {}});
}

void PoseTrack::append(const std::vector<Pose>& frame) {
    // A frame of the wrong size is dropped whole, as adding part of it would leave the arrays with
    // different lengths.
    if (frame.size() != bodies_.size()) return;
    for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].poses.push_back(frame[i]);
    ++last_;
}

std::vector<engine::PoseSample> PoseTrack::samples() const {
    std::vector<engine::PoseSample> out;
    out.reserve(static_cast<size_t>(frameCount()) * bodies_.size());
    for (int64_t f = first_; f <= last_; ++f) {
        for (const Body& body : bodies_) {
            const Pose& p = body.poses[static_cast<size_t>(f - first_)];
            out.push_back({f, body.path, p.position, p.rotation});
        }
    }
    return out;
}
