#pragma once
// The result panel's stars: given a count (0 to 3), then enabled, it hides
// every star and shows the first `count` one after another, each popping in
// with a clip, and calls back once when the last pop has finished (at once for
// none). The stars are its object's children in order unless set.
#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {


class StarReveal : public Component {
public:
    using DoneListener = std::function<void(StarReveal&)>;

    /// Stars 0.4 s apart, each popping in with ClipLibrary::starReveal().
    StarReveal();
    /// The set-up read from template files and copied by Instantiate.
    const FieldTable& fields() const override;

    void onEnable() override;
    void update() override;

    /// How many stars to show, 0..number of stars (outside: logged and clamped).
    void setStarCount(int count);
    /// The count the next reveal shows.
    int starCount() const { return count_; }
    /// The star objects, in reveal order.
    void setStars(const std::vector<GameObject*>& stars);
    /// Seconds between one star and the next.
    void setInterval(float seconds) { interval_ = seconds > 0 ? seconds : 0; }
    /// The pop clip each star plays as it shows.
    void setClip(ClipPtr clip) { clip_ = std::move(clip); }
    /// Reveal on unscaled time (while the game is paused).
    void setUnscaledTime(bool unscaled) { unscaled_ = unscaled; }
    /// Called once per reveal when the last star has popped.
    void setDoneListener(DoneListener listener) { done_ = std::move(listener); }
    /// Stars shown so far in this reveal.
    int shownCount() const { return shown_; }
    /// True once this reveal has called back.
    bool isDone() const { return finished_; }

private:
    std::vector<GameObject*> stars() const;
    void pose(size_t star, float seconds);

    int count_ = 0;
    std::vector<Ref<GameObject>> stars_;
    float interval_ = 0.4f; // seconds
    ClipPtr clip_;
    bool unscaled_ = false;
    DoneListener done_;

    float elapsed_ = 0; // seconds since enabled
    int shown_ = 0;
    bool finished_ = false;
    std::vector<AnimationBindings> bindings_;
    std::vector<std::vector<int>> slots_;
    std::vector<float> values_;
    std::vector<float> weights_;
};

} // namespace engine
