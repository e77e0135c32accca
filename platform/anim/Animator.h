#pragma once
// The animation controller component: runs an AnimatorController on its object.
// Each frame, in update() (scaled time, or unscaled time for UI that animates
// while the game is paused), it advances the playing state, fires clip events,
// takes the first transition whose conditions hold (any-state ones first),
// crossfades when the transition has a duration, writes the pose, and then runs
// the hooks of every state that was left. A disabled animator stands still; on
// re-enable it starts over from the default state unless play() was called
// while it was off or keepStateOnDisable is set.
#include "platform/anim/AnimationBindings.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/Component.h"

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Component {
public:
    using ExitListener = std::function<void(Animator&, const std::string& state)>;

    /// An animator without a controller: it does nothing until one is set.
    Animator() = default;
    /// An animator running `controller`.
    explicit Animator(ControllerPtr controller);
    /// The set-up and the parameters; a copy starts over in the default state.
    const FieldTable& fields() const override;

    void start() override;
    void onEnable() override;
    void update() override;
    void onDisable() override;

    /// Replaces the controller; the animator restarts in its default state with default parameters.
    void setController(ControllerPtr controller);
    /// The controller it runs, or nullptr.
    const AnimatorController* controller() const { return controller_.get(); }
    /// Scaled (Normal) or unscaled time.
    AnimatorUpdateMode updateMode() const { return updateMode_; }
    /// UnscaledTime keeps it running at time scale 0 (pause menus).
    void setUpdateMode(AnimatorUpdateMode mode) { updateMode_ = mode; }
    /// Multiplier on every state's speed (>= 0).
    float speed() const { return speed_; }
    /// Sets the multiplier; negative values are taken as 0.
    void setSpeed(float speed) { speed_ = speed >= 0 ? speed : 0; }
    /// Whether re-enabling resumes instead of starting over.
    bool keepStateOnDisable() const { return keepStateOnDisable_; }
    /// Re-enabling resumes where it stood (true) or starts over (false, the default).
    void setKeepStateOnDisable(bool keep) { keepStateOnDisable_ = keep; }

    /// Jumps to a state (from its normalised time); the state left runs its exit hooks. Unknown: logged once, no change.
    bool play(std::string_view state, float normalizedTime = 0);
    /// Blends into a state over `seconds`; unknown names as play().
    bool crossFade(std::string_view state, float seconds);

    /// Parameter writes and reads by name; an unknown name or a wrong type is logged once per animator.
    void setBool(std::string_view name, bool value);
    /// Sets an int parameter.
    void setInteger(std::string_view name, int value);
    /// Sets a float parameter.
    void setFloat(std::string_view name, float value);
    /// Sets a trigger; it stays set until a transition that tests it fires, or resetTrigger.
    void setTrigger(std::string_view name);
    /// Clears a trigger that no transition has used yet.
    void resetTrigger(std::string_view name);
    /// Reads a bool parameter (false, logged once, when there is none).
    bool getBool(std::string_view name) const;
    /// Reads an int parameter (0, logged once, when there is none).
    int getInteger(std::string_view name) const;
    /// Reads a float parameter (0, logged once, when there is none).
    float getFloat(std::string_view name) const;
    /// True when the controller has a parameter of that name.
    bool hasParameter(std::string_view name) const;

    /// The state playing (the one being left, during a crossfade); empty without a controller.
    std::string currentStateName() const;
    /// True when the playing state has that name.
    bool isInState(std::string_view name) const { return currentStateName() == name; }
    /// Passes through the current state so far: 0.5 halfway through the first, 2.25 a quarter into the third.
    float normalizedTime() const;
    /// True while a crossfade runs.
    bool isInTransition() const { return next_ >= 0; }
    /// The state being blended into, or empty.
    std::string nextStateName() const;

    /// Called after the hooks of a state each time it is left (one listener per animator).
    void setStateExitListener(ExitListener listener) { exitListener_ = std::move(listener); }
    /// Looks up the animated objects again (after children were added or replaced below this object).
    void rebind();

private:
    struct Notice {
        enum class Kind { Enter, Exit, Event } kind;
        int state;
        std::string method;
    };

    void advance(float seconds);
    void evaluateTransitions(float previousNormalized, bool fresh);
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, float previous, float current, bool fresh) const;
    void begin(const AnimatorTransition& t);
    void enter(int state, float clipSeconds, bool crossfade, float duration);
    void finishCrossfade();
    void restartInDefault();
    void queueEvents(int state, float from, float to, bool fromInclusive);
    void sample();
    void accumulate(int state, float clipSeconds, float weight);
    const std::vector<int>& slotsOf(int state);
    void flushNotices();

    float stateSpeed(int state) const;
    float normalizedOf(int state, float clipSeconds) const;
    float* parameter(std::string_view name, ParameterType type, const char* action);
    float readParameter(std::string_view name, ParameterType type) const;
    void reportOnce(const std::string& key, const std::string& message) const;
    std::string where() const;

    ControllerPtr controller_;
    AnimatorUpdateMode updateMode_ = AnimatorUpdateMode::Normal;
    float speed_ = 1;
    bool keepStateOnDisable_ = false;
    std::vector<float> parameters_;

    // Where the state machine stands.
    bool initialized_ = false;
    bool started_ = false;
    bool wasDisabled_ = false;
    bool playedWhileDisabled_ = false;
    int current_ = -1;
    float currentTime_ = 0; // clip seconds since the state was entered, not wrapped
    bool currentFresh_ = true;
    int next_ = -1;
    float nextTime_ = 0;
    bool nextFresh_ = true;
    float blendElapsed_ = 0;  // seconds
    float blendDuration_ = 0; // seconds

    AnimationBindings bindings_;
    std::vector<std::vector<int>> stateSlots_;
    std::vector<char> stateBound_;
    std::vector<float> sampleValues_;
    std::vector<float> sampleWeights_;
    std::vector<Notice> notices_;
    bool flushing_ = false;
    ExitListener exitListener_;
    mutable std::set<std::string> reported_;
};

} // namespace engine
