/*
 * Samples the poses of a bike model's parts into a PoseTrack, paced by changes in the riding
 * timer. lateUpdate() waits for the first change, has begin() bind the parts and start the track,
 * then appends a frame whenever the timer moves, plus a short tail after the ride. parts_, frame_
 * and the track's bodies share one order, so a single index serves all three.
 */
#include "game/ghost/PoseRecorder.h"

#include "game/play/GameManager.h"
#include "platform/anim/RiderRig.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Time.h"

const std::vector<std::string>& PoseRecorder::trackedParts() {
    static const std::vector<std::string> parts = [] {
        std::vector<std::string> out = {"",
                                        "coll_front_wheel/front_wheel",
                                        "coll_rear_wheel/rear_wheel",
                                        "rearPendulumn",
                                        "steeringWheel",
                                        "suspensionFront_down",
                                        "charactor"};
        for (std::string_view limb : engine::RiderRig::limbs) out.push_back("charactor/" + std::string(limb));
        return out;
    }();
    return parts;
}

std::vector<std::string> PoseRecorder::partPaths(const engine::GameObject& model) {
    std::vector<std::string> out;
    const std::string root = model.path();
    for (const std::string& part : trackedParts()) {
        if (part.empty()) out.push_back(root);
        else if (model.findChild(part)) out.push_back(root + "/" + part);
    }
    return out;
}

void PoseRecorder::begin(engine::GameObject& model) {
    parts_.clear();
    std::vector<std::string> paths;
    for (const std::string& part : trackedParts()) {
        engine::GameObject* o = part.empty() ? &model : model.findChild(part);
        // A part this model lacks gets no body in the track, so parts_ can be shorter than
        // trackedParts().
        if (!o) continue;
        parts_.push_back(o);
        paths.push_back(o->path());
    }
    track_ = PoseTrack(engine::Time::frameCount(), std::move(paths));
    frame_.resize(parts_.size());
}

void PoseRecorder::lateUpdate() {
    GameManager* manager = GameManager::instance.get();
    if (!manager) return;
    // The timer moves by one frame's time in every frame of the ride and in no other.
    const float timer = GameManager::currentTimer;
    // The first call only notes the timer; without timerSeen_, a timer that already stood above
    // zero would pass for one that had just moved.
    const bool moved = timerSeen_ && timer != lastTimer_;
    lastTimer_ = timer;
    timerSeen_ = true;
    if (track_.empty() && parts_.empty()) {
        if (!moved) return;
        engine::GameObject* model = bike ? bike.get() : manager->activeBike();
        if (!model) return;
        begin(*model);
    }
    if (track_.frameCount() >= kMaxFrames) return;
    if (!moved) {
        // After the ride the bike rolls on to a stop: keep a little of it, frame by game frame.
        if (!manager->rideOver() || engine::Time::deltaTime() <= 0) return;
        // The tail is 3.0 s * 60 = 180 frames, counted apart from the ride's own frames.
        if (framesAfterEnd_ >= static_cast<int64_t>(kSecondsAfterEnd * PoseTrack::kFramesPerSecond)) return;
        ++framesAfterEnd_;
    }
    for (size_t i = 0; i < parts_.size(); ++i) {
        const engine::GameObject* o = parts_[i].get();
        // A part destroyed during the ride repeats its last pose, which keeps frame_ at full size
        // as append() requires.
        frame_[i] = o ? PoseTrack::Pose{o->transform().position(), o->transform().rotation()} : frame_[i];
    }
    track_.append(frame_);
}

const engine::FieldTable& PoseRecorder::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<PoseRecorder>({field("bike", &PoseRecorder::bike)}, &Component::fields());
    return table;
}
