#include "game/ghost/GhostRider.h"

#include "game/play/GameManager.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cmath>

bool GhostRider::play(std::shared_ptr<const PoseTrack> track, engine::GameObject* model, const std::string& modelPath) {
    bindings_.clear();
    track_.reset();
    ghost = model;
    if (!track || track->empty() || !model) {
        stop();
        return false;
    }
    const std::string below = modelPath + "/";
    for (size_t i = 0; i < track->bodyCount(); ++i) {
        const std::string& path = track->bodyPath(i);
        engine::GameObject* part = nullptr;
        if (path == modelPath) part = model;
        else if (path.compare(0, below.size(), below) == 0) part = model->findChild(path.substr(below.size()));
        if (part) bindings_.push_back({i, part});
    }
    const bool hasModel = std::any_of(bindings_.begin(), bindings_.end(), [&](const Binding& b) { return b.part.get() == model; });
    if (!hasModel) {
        bindings_.clear();
        stop();
        return false;
    }
    // A parent placed after its child would carry the child off its pose.
    std::stable_sort(bindings_.begin(), bindings_.end(), [&](const Binding& a, const Binding& b) {
        return track->bodyPath(a.body).size() < track->bodyPath(b.body).size();
    });
    track_ = std::move(track);
    model->setActive(visible);
    showFrame(frame());
    return true;
}

void GhostRider::stop() {
    if (engine::GameObject* model = ghost.get()) model->setActive(false);
    track_.reset();
    bindings_.clear();
}

namespace {
// The frames ridden when the timer last moved, and the timer then. A revive starts the scene
// again with that very timer on the clock: its frames carry over exactly. (The timer is a float
// sum of frame times; from its value alone the count rounds wrong after about 107 s.)
struct CarriedClock {
    float timer = 0;
    double frames = 0;
};
CarriedClock g_carried;
} // namespace

void GhostRider::advanceClock() {
    const float timer = GameManager::currentTimer;
    if (!timerSeen_) {
        rideFrames_ = timer == g_carried.timer ? g_carried.frames
                                               : std::round(static_cast<double>(timer) * PoseTrack::kFramesPerSecond);
        lastTimer_ = timer;
        timerSeen_ = true;
        return;
    }
    const GameManager* manager = GameManager::instance.get();
    if (timer != lastTimer_) {
        rideFrames_ += 1; // the riding timer moves by one game frame in each frame of the ride
        g_carried = {timer, rideFrames_};
    } else if (manager && manager->rideOver() && rideFrames_ > 0) {
        rideFrames_ += static_cast<double>(engine::Time::deltaTime()) * PoseTrack::kFramesPerSecond;
    }
    lastTimer_ = timer;
}

double GhostRider::frame() const {
    if (!track_) return 0;
    return std::max(static_cast<double>(track_->firstFrame()), static_cast<double>(track_->firstFrame() - 1) + rideFrames_);
}

bool GhostRider::showing() const {
    const engine::GameObject* model = ghost.get();
    return track_ && model && model->activeSelf();
}

void GhostRider::follow() {
    advanceClock();
    if (!track_) return;
    const double f = frame();
    engine::GameObject* model = ghost.get();
    if (!model) return;
    // Its ride is over: the ghost goes rather than standing on the track.
    const bool shown = visible && f <= static_cast<double>(track_->lastFrame());
    if (model->activeSelf() != shown) model->setActive(shown);
    if (shown) showFrame(f);
}

void GhostRider::showFrame(double f) {
    if (!track_) return;
    for (const Binding& b : bindings_) {
        engine::GameObject* part = b.part.get();
        if (!part) continue;
        const PoseTrack::Pose pose = track_->at(b.body, f);
        part->transform().setPositionAndRotation(pose.position, pose.rotation);
    }
}

const engine::FieldTable& GhostRider::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<GhostRider>(
        {field("ghost", &GhostRider::ghost), field("visible", &GhostRider::visible)}, &Component::fields());
    return table;
}
