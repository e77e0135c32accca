#pragma once
// Plays one clip on its object without a state machine: the player for short
// effects (badges, star pops, a gift box drop). It starts by itself each time
// it is enabled unless told otherwise, runs on scaled or unscaled time, fires
// the clip's events and calls a listener once when a non-looping clip ends.
#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

#include <functional>

namespace engine {

class ClipPlayer : public Component {
public:
    using FinishedListener = std::function<void(ClipPlayer&)>;

    /// A player without a clip: it does nothing until one is set.
    ClipPlayer() = default;
    /// A player of `clip`, looping or not.
    explicit ClipPlayer(ClipPtr clip, bool loop = false);
    /// Copies the set-up; the copy has not played yet.
    /// The set-up (clip, loop, time, speed, listener); a copy starts unplayed.
    const FieldTable& fields() const override;

    void start() override;
    void onEnable() override;
    void update() override;

    /// Replaces the clip and stops; play() starts the new one.
    void setClip(ClipPtr clip);
    /// The clip, or nullptr.
    const AnimationClip* clip() const { return clip_.get(); }
    /// Whether the clip starts over at its end.
    bool loop() const { return loop_; }
    /// Loops the clip (true) or holds its last pose (false).
    void setLoop(bool loop) { loop_ = loop; }
    /// Unscaled time keeps the clip running while the game is paused.
    void setUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    /// Whether enabling the component starts the clip (true unless set).
    void setPlayOnEnable(bool play) { playOnEnable_ = play; }
    /// Clip seconds per second (negative taken as 0).
    void setSpeed(float speed) { speed_ = speed >= 0 ? speed : 0; }
    /// Called once each time a non-looping clip reaches its end.
    void setFinishedListener(FinishedListener listener) { finished_ = std::move(listener); }

    /// Starts the clip from its beginning and writes the first pose now.
    void play();
    /// Stops where it is; the pose stays.
    void stop() { playing_ = false; }
    /// True between play() and the end of a non-looping clip (or stop()).
    bool isPlaying() const { return playing_; }
    /// Seconds into the clip (not wrapped).
    float time() const { return time_; }
    /// Writes the pose at `seconds` into the clip without playing.
    void sampleAt(float seconds);
    /// Looks up the animated objects again (after children were added or replaced below this object).
    void rebind() {
        bindings_.clear();
        bound_ = false;
    }

private:
    void advance(float seconds);
    void fireEvents(float from, float to, bool fromInclusive);

    ClipPtr clip_;
    bool loop_ = false;
    bool unscaled_ = false;
    bool playOnEnable_ = true;
    float speed_ = 1;
    FinishedListener finished_;

    bool playing_ = false;
    bool fresh_ = false;
    float time_ = 0; // seconds
    bool started_ = false;
    AnimationBindings bindings_;
    std::vector<int> slots_;
    bool bound_ = false;
    std::vector<float> values_;
    std::vector<float> weights_;
};

} // namespace engine
