/*
 * Plays a single clip by moving a clock and writing the sampled curves to the object. play()
 * resets the clock and writes the first pose; each update() then advances the time, fires the
 * events passed, writes the new pose and, for a non-looping clip, checks for the end. Curve
 * targets are looked up on the first sample and kept until the clip changes, start() runs or
 * rebind() is called.
 */
#include "platform/anim/ClipPlayer.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kMaxLoopsPerFrame = 64; // event passes of a very short looping clip in one long frame
} // namespace

ClipPlayer::ClipPlayer(ClipPtr clip, bool loop) : clip_(std::move(clip)), loop_(loop) {}

const FieldTable& ClipPlayer::fields() const {
    static const auto table = FieldTable::of<ClipPlayer>(
        {
            copyOnly("clip", &ClipPlayer::clip_),
            field("loop", &ClipPlayer::loop_),
            field("unscaledTime", &ClipPlayer::unscaled_),
            field("playOnEnable", &ClipPlayer::playOnEnable_),
            field<ClipPlayer, float>(
                "speed", [](const ClipPlayer& c) { return c.speed_; }, [](ClipPlayer& c, float v) { c.setSpeed(v); }),
            copyOnly("finishedListener", &ClipPlayer::finished_),
        },
        &Component::fields());
    return table;
}

// The slots are indexed by the old clip's curves, so they must be looked up again before the next
// sample.
void ClipPlayer::setClip(ClipPtr clip) {
    clip_ = std::move(clip);
    bindings_.clear();
    bound_ = false;
    playing_ = false;
}

void ClipPlayer::start() {
    // Look again for targets that were missing while the object was being built.
    bindings_.clear();
    bound_ = false;
    started_ = true;
}

void ClipPlayer::onEnable() {
    if (playOnEnable_) play();
}

void ClipPlayer::play() {
    if (!clip_) return;
    playing_ = true;
    // Lets the first advance() include events at exactly 0, which the open start of its interval
    // would miss.
    fresh_ = true;
    time_ = 0;
    sampleAt(0);
}

void ClipPlayer::update() {
    if (!playing_) return;
    advance((unscaled_ ? Time::unscaledDeltaTime() : Time::deltaTime()) * speed_);
}

void ClipPlayer::advance(float seconds) {
    const float before = time_;
    time_ += seconds;
    fireEvents(before, time_, fresh_);
    fresh_ = false;
    if (!clip_ || !playing_) return; // an event may have stopped it or swapped the clip
    sampleAt(time_);
    if (!loop_ && time_ >= clip_->length()) {
        // Cleared before the listener runs, so a listener that calls play() leaves the clip
        // playing.
        playing_ = false;
        if (finished_) finished_(*this);
    }
}

// Fires events in (from, to], so one at 0.1 s fires in the frame 0 to 0.1 and not again in 0.1 to
// 0.2. Times are not wrapped: with a looping 1 s clip, the frame 0.9 to 1.3 covers passes 0 and 1,
// and an event at 0.2 fires as 1.2.
void ClipPlayer::fireEvents(float from, float to, bool fromInclusive) {
    if (!clip_ || clip_->events().empty() || !gameObject()) return;
    const ClipPtr clip = clip_; // an event may replace it
    const float length = clip->length();
    const int firstPass = loop_ ? static_cast<int>(std::floor(from / length)) : 0;
    const int lastPass = loop_ ? static_cast<int>(std::floor(to / length)) : 0;
    for (int pass = firstPass; pass <= lastPass && pass - firstPass < kMaxLoopsPerFrame; ++pass) {
        for (const ClipEvent& e : clip->events()) {
            const float at = static_cast<float>(pass) * length + e.time;
            if ((fromInclusive ? at >= from : at > from) && at <= to) gameObject()->sendMessage(e.method);
        }
    }
}

void ClipPlayer::sampleAt(float seconds) {
    if (!clip_ || !gameObject()) return;
    bindings_.setQuiet(!started_);
    if (!bound_) {
        slots_ = bindings_.bindClip(*gameObject(), *clip_);
        bound_ = true;
    }
    const float length = clip_->length();
    const float t = loop_ ? Mathf::repeat(seconds, length) : Mathf::clamp(seconds, 0.0f, length);
    values_.assign(bindings_.slotCount(), 0.0f);
    weights_.assign(bindings_.slotCount(), 0.0f);
    const std::vector<ClipCurve>& curves = clip_->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        // A negative slot marks a curve without a target; it is skipped.
        if (slots_[i] < 0) continue;
        values_[static_cast<size_t>(slots_[i])] = curves[i].curve.evaluate(t);
        weights_[static_cast<size_t>(slots_[i])] = 1.0f;
    }
    bindings_.write(values_, weights_);
}

} // namespace engine
