/*
 * Plays a controller's states and turns them into a pose and hook calls. On a frame, update()
 * moves the clock of the current state, and of the incoming one during a crossfade, queues the
 * clip events passed, then either checks for the end of the blend or tests transitions. After that
 * sample() sums the weighted curves into slots and writes them, and flushNotices() runs what was
 * queued. Hooks wait in that queue because they may call play() or crossFade(), which must not
 * happen halfway through a state change. A state index of -1 means none.
 */
#include "platform/anim/Animator.h"

#include "platform/core/Engine.h"
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"

#include <cmath>

namespace engine {

template <> struct EnumNames<AnimatorUpdateMode> {
    static constexpr std::pair<const char*, AnimatorUpdateMode> values[] = {
        {"Normal", AnimatorUpdateMode::Normal}, {"UnscaledTime", AnimatorUpdateMode::UnscaledTime}};
};

namespace {

// A hook that keeps sending the animator back into the state it just left would
// never end; this many notices in one flush is taken as that loop.
constexpr size_t kMaxNoticesPerFlush = 256;
// Clip events of a very short looping clip on a long frame: at most this many passes fire.
constexpr int kMaxLoopsPerFrame = 64;

// The state dump's "animators" section: object path -> state and normalised time.
void addDumpSection() {
    // Enabling any animator calls this, so the flag keeps the section from being registered more
    // than once.
    static bool added = false;
    if (added) return;
    added = true;
    StateDump::addSection("animators", [] {
        nlohmann::json out = nlohmann::json::object();
        if (!Engine::exists()) return out;
        for (const Animator* a : Engine::current().findObjectsOfType<Animator>()) {
            out[a->gameObject()->path()] = {{"state", a->currentStateName()}, {"time", a->normalizedTime()}};
        }
        return out;
    });
}

} // namespace

Animator::Animator(ControllerPtr controller) { setController(std::move(controller)); }

// The playing state, clocks, bindings and queued notices are left out of the table, as they
// describe one running instance. Speed goes through its setter, so the clamp to 0 applies there
// too.
const FieldTable& Animator::fields() const {
    static const auto table = FieldTable::of<Animator>(
        {
            copyOnly("controller", &Animator::controller_),
            field("updateMode", &Animator::updateMode_),
            field("speed", &Animator::speed, &Animator::setSpeed),
            field("keepStateOnDisable", &Animator::keepStateOnDisable_),
            copyOnly("parameters", &Animator::parameters_),
            copyOnly("stateExitListener", &Animator::exitListener_),
        },
        &Component::fields());
    return table;
}

// Slots, bindings and queued notices hold indices that mean something only for the old controller,
// so all go. The old state gets no exit hooks. An inactive animator waits for its next onEnable(),
// which sees initialized_ false and starts in the default state.
void Animator::setController(ControllerPtr controller) {
    controller_ = std::move(controller);
    parameters_.clear();
    if (controller_) {
        for (const AnimatorParameter& p : controller_->parameters()) parameters_.push_back(p.defaultValue);
    }
    bindings_.clear();
    stateSlots_.clear();
    stateBound_.clear();
    notices_.clear();
    initialized_ = false;
    current_ = next_ = -1;
    if (isActiveAndEnabled()) onEnable();
}

std::string Animator::where() const {
    return "animator on '" + (gameObject() ? gameObject()->path() : std::string("?")) + "'";
}

// The set remembers keys, not messages, and setController() does not clear it. Key prefixes keep
// kinds of problem apart, so a failed read and a failed write of one name are both logged.
void Animator::reportOnce(const std::string& key, const std::string& message) const {
    if (reported_.insert(key).second) Log::warn(message);
}

void Animator::start() {
    // Bindings tried before the object's children were all built may have missed some: look again.
    started_ = true;
    // Only the caches are dropped here; the next sample() binds again, this time with started_
    // set, so it is no longer quiet.
    rebind();
}

void Animator::rebind() {
    bindings_.clear();
    stateSlots_.clear();
    stateBound_.clear();
}

void Animator::onEnable() {
    addDumpSection();
    // With no states current_ stays -1, and advance() and sample() then do nothing.
    if (!controller_ || controller_->stateCount() == 0) return;
    // The first enable starts in the default state. A later one does so only if nothing asked to
    // keep the state: neither play() while disabled nor keepStateOnDisable_.
    if (!initialized_ || (wasDisabled_ && !playedWhileDisabled_ && !keepStateOnDisable_)) restartInDefault();
    wasDisabled_ = playedWhileDisabled_ = false;
    sample(); // the first frame on screen already shows the pose
    flushNotices();
}

void Animator::onDisable() { wasDisabled_ = true; }

// Triggers are cleared so that one set before the restart cannot fire a transition out of the
// default state; bool, int and float values are kept. parameters_ runs parallel to the
// controller's parameter list, index for index.
void Animator::restartInDefault() {
    initialized_ = true;
    current_ = next_ = -1; // a restart is not a state being left: no exit hooks
    for (size_t i = 0; i < parameters_.size(); ++i) {
        if (controller_->parameters()[i].type == ParameterType::Trigger) parameters_[i] = 0;
    }
    enter(controller_->defaultState(), 0, false, 0);
}

void Animator::update() {
    const float dt = updateMode_ == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    advance(dt * speed_);
}

float Animator::stateSpeed(int state) const { return controller_->state(state).settings.speed; }

float Animator::normalizedOf(int state, float clipSeconds) const {
    return clipSeconds / controller_->state(state).length();
}

// `seconds` already includes the animator's speed but not the state's. The clocks are scaled by
// their own state's speed, while the blend runs on `seconds` alone: a 0.2 blend takes 0.2 seconds
// at animator speed 1 even if both states run at double speed.
void Animator::advance(float seconds) {
    if (!controller_ || current_ < 0) return;
    // Taken before the clock moves, since exit times are tested against the span from here to the
    // new time.
    const float previousNormalized = normalizedOf(current_, currentTime_);
    const bool wasFresh = currentFresh_;
    const float before = currentTime_;
    currentTime_ += seconds * stateSpeed(current_);
    // Queued before any transition is tested, so events passed in this frame run ahead of the exit
    // hooks of the state they belong to.
    queueEvents(current_, before, currentTime_, currentFresh_);
    currentFresh_ = false;
    if (next_ >= 0) {
        const float nextBefore = nextTime_;
        nextTime_ += seconds * stateSpeed(next_);
        queueEvents(next_, nextBefore, nextTime_, nextFresh_);
        nextFresh_ = false;
        blendElapsed_ += seconds;
        // Transitions are not tested while a blend runs, nor in the frame that ends it; only
        // play() or crossFade() can cut a blend short.
        if (blendElapsed_ >= blendDuration_) finishCrossfade();
    } else {
        evaluateTransitions(previousNormalized, wasFresh);
    }
    sample();
    flushNotices();
}

// At most one transition is taken per call, and within a list the one added first wins, so the
// order of adding is its priority.
void Animator::evaluateTransitions(float previousNormalized, bool fresh) {
    const float now = normalizedOf(current_, currentTime_);
    for (const AnimatorTransition& t : controller_->anyStateTransitions()) {
        // Without this test an any-state transition whose bool stays true would restart its own
        // target every frame.
        if (t.to == current_ && !t.timing.canTransitionToSelf) continue;
        if (conditionsHold(t) && exitTimeReached(t, previousNormalized, now, fresh)) return begin(t);
    }
    for (const AnimatorTransition& t : controller_->transitionsFrom(current_)) {
        if (conditionsHold(t) && exitTimeReached(t, previousNormalized, now, fresh)) return begin(t);
    }
}

// An empty list holds, which leaves the decision to the exit time. The indices were filled in when
// the controller accepted the transition.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (!c.passes(parameters_[static_cast<size_t>(c.parameterIndex)])) return false;
    }
    return true;
}

// Times are in passes through the clip. A negative exit time means there is none, so the
// conditions alone decide.
bool Animator::exitTimeReached(const AnimatorTransition& t, float previous, float current, bool fresh) const {
    const float exit = t.timing.exitTime;
    if (exit < 0) return true;
    const bool loops = controller_->state(current_).settings.loop;
    // Here the exit time is a threshold, not a moment: once passed it stays reached, so a
    // condition that turns true later can still fire. For a looping state an exit time of 2.5
    // means two and a half passes since it was entered.
    if (!loops || exit >= 1) return current >= exit;
    // Looping: fire only as a pass goes by `exit` within the time advanced this
    // frame; the first frame of a state includes its very start.
    const float pass = fresh ? std::ceil(previous - exit) : std::floor(previous - exit) + 1;
    return Mathf::max(0.0f, pass) + exit <= current;
}

// Goes by the parameter's type, not the condition's mode, so a trigger tested with IsTrue is
// consumed too. Triggers that this transition does not test stay set.
void Animator::begin(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions) {
        if (controller_->parameters()[static_cast<size_t>(c.parameterIndex)].type == ParameterType::Trigger) {
            parameters_[static_cast<size_t>(c.parameterIndex)] = 0;
        }
    }
    enter(t.to, 0, t.timing.duration > 0, t.timing.duration);
}

// The one place where a new state is installed; it queues hooks but runs none, so callers must
// flush. In a crossfade the Enter of the new state is queued at once, while the Exit of the old
// one waits for finishCrossfade(). In a hard switch the exits come first.
void Animator::enter(int state, float clipSeconds, bool crossfade, float duration) {
    if (crossfade && current_ >= 0) {
        // A new fade during a running one replaces its target: the old target gets its Exit,
        // current_ remains the state faded from, and the blend starts again at 0.
        if (next_ >= 0) notices_.push_back({Notice::Kind::Exit, next_, {}});
        next_ = state;
        nextTime_ = clipSeconds;
        nextFresh_ = true;
        blendElapsed_ = 0;
        blendDuration_ = duration;
    } else {
        // A hard switch in the middle of a blend leaves two states, so both get an Exit.
        if (current_ >= 0) notices_.push_back({Notice::Kind::Exit, current_, {}});
        if (next_ >= 0) notices_.push_back({Notice::Kind::Exit, next_, {}});
        next_ = -1;
        current_ = state;
        currentTime_ = clipSeconds;
        currentFresh_ = true;
    }
    notices_.push_back({Notice::Kind::Enter, state, {}});
}

// The incoming state keeps its clock and its fresh flag, so it plays on without a jump and an
// event at its time 0 does not fire again.
void Animator::finishCrossfade() {
    notices_.push_back({Notice::Kind::Exit, current_, {}});
    current_ = next_;
    currentTime_ = nextTime_;
    currentFresh_ = nextFresh_;
    next_ = -1;
}

bool Animator::play(std::string_view state, float normalizedTime) {
    const int index = controller_ ? controller_->findState(state) : -1;
    if (index < 0) {
        reportOnce("play:" + std::string(state), where() + ": no state '" + std::string(state) + "' to play" +
                                                     (controller_ ? "" : " (it has no controller)"));
        return false;
    }
    // Starting the default state first sets initialized_, so a later onEnable() does not take this
    // for a first start and override the state chosen here. The default state's Enter and Exit are
    // queued on the way.
    if (!initialized_) restartInDefault();
    if (!isActiveAndEnabled()) playedWhileDisabled_ = true;
    // Negative, infinite and NaN times start at 0. A time of 0.5 in a state 2 seconds long enters
    // at second 1.
    const float t = std::isfinite(normalizedTime) ? Mathf::max(0.0f, normalizedTime) : 0.0f;
    enter(index, t * controller_->state(index).length(), false, 0);
    if (isActiveAndEnabled()) sample();
    flushNotices();
    return true;
}

bool Animator::crossFade(std::string_view state, float seconds) {
    const int index = controller_ ? controller_->findState(state) : -1;
    if (index < 0) {
        reportOnce("play:" + std::string(state), where() + ": no state '" + std::string(state) + "' to fade into");
        return false;
    }
    if (!initialized_) restartInDefault();
    // A fade of zero or negative seconds becomes a hard switch. The pose is not sampled here but
    // by the next update.
    enter(index, 0, seconds > 0, seconds);
    flushNotices();
    return true;
}

// Covers the span after `from` up to and including `to`, so an event exactly on a frame boundary
// fires in one frame only. `fromInclusive` is set for a state's first advance, or an event at time
// 0 would be missed.
void Animator::queueEvents(int state, float from, float to, bool fromInclusive) {
    const AnimatorState& s = controller_->state(state);
    if (!s.clip || s.clip->events().empty() || to < from) return;
    const float length = s.clip->length();
    const int firstPass = s.settings.loop ? static_cast<int>(std::floor(from / length)) : 0;
    const int lastPass = s.settings.loop ? static_cast<int>(std::floor(to / length)) : 0;
    // In a looping clip of length 2 with an event at 1, going from 1.5 to 5.5 visits passes 0 to
    // 2: 1 is too early, 3 and 5 fire. A clip that does not loop has pass 0 only, so its events
    // fire once per entry.
    for (int pass = firstPass; pass <= lastPass && pass - firstPass < kMaxLoopsPerFrame; ++pass) {
        for (const ClipEvent& e : s.clip->events()) {
            const float at = static_cast<float>(pass) * length + e.time;
            const bool afterStart = fromInclusive ? at >= from : at > from;
            if (afterStart && at <= to) notices_.push_back({Notice::Kind::Event, state, e.method});
        }
    }
}

// Binds a state's clip on first use and caches one slot per curve. The separate flag is needed
// because an empty slot list is also the valid result for a state without a clip.
const std::vector<int>& Animator::slotsOf(int state) {
    if (stateSlots_.size() < controller_->stateCount()) {
        stateSlots_.resize(controller_->stateCount());
        stateBound_.resize(controller_->stateCount(), 0);
    }
    const size_t i = static_cast<size_t>(state);
    if (!stateBound_[i] && gameObject()) {
        const AnimatorState& s = controller_->state(state);
        if (s.clip) stateSlots_[i] = bindings_.bindClip(*gameObject(), *s.clip);
        stateBound_[i] = 1;
    }
    return stateSlots_[i];
}

// Reads stateSlots_ directly, so slotsOf() must have run for this state.
void Animator::accumulate(int state, float clipSeconds, float weight) {
    const AnimatorState& s = controller_->state(state);
    if (weight <= 0 || !s.clip) return;
    const float length = s.clip->length();
    // At 5 seconds a looping clip of length 2 is read at 1; one that does not loop holds its end
    // pose at 2.
    const float t = s.settings.loop ? Mathf::repeat(clipSeconds, length) : Mathf::min(clipSeconds, length);
    const std::vector<int>& slots = stateSlots_[static_cast<size_t>(state)];
    const std::vector<ClipCurve>& curves = s.clip->curves();
    for (size_t i = 0; i < curves.size(); ++i) {
        const int slot = slots[i];
        // A curve without a slot is skipped and the others still play.
        if (slot < 0) continue;
        sampleValues_[static_cast<size_t>(slot)] += weight * curves[i].curve.evaluate(t);
        // The weight is summed apart from the value, so a slot driven by only one of two blended
        // states is recognisable by a total below 1.
        sampleWeights_[static_cast<size_t>(slot)] += weight;
    }
}

void Animator::sample() {
    if (!controller_ || current_ < 0 || !gameObject()) return;
    bindings_.setQuiet(!started_); // children may still be on their way before start()
    // Both states must be bound before the buffers are sized, because binding can add slots.
    slotsOf(current_);
    if (next_ >= 0) slotsOf(next_);
    sampleValues_.assign(bindings_.slotCount(), 0.0f);
    sampleWeights_.assign(bindings_.slotCount(), 0.0f);
    // A quarter of the way through a blend, w is 0.25: the old state counts 0.75 and the new one
    // 0.25.
    const float w = next_ >= 0 && blendDuration_ > 0 ? Mathf::clamp01(blendElapsed_ / blendDuration_) : 0.0f;
    accumulate(current_, currentTime_, 1.0f - w);
    if (next_ >= 0) accumulate(next_, nextTime_, w);
    bindings_.write(sampleValues_, sampleWeights_);
}

void Animator::flushNotices() {
    if (flushing_) return; // the outer flush picks up what hooks queue
    if (!gameObject() || !gameObject()->scene()) {
        notices_.clear(); // a template never runs: its hooks would act on the template itself
        return;
    }
    flushing_ = true;
    const ControllerPtr controller = controller_; // a hook may swap the controller
    // The size is read again on every round, so notices that hooks add through play() or
    // crossFade() run in this same loop, in order. Past the limit the rest is dropped by the
    // clear() below.
    for (size_t i = 0; i < notices_.size(); ++i) {
        if (i >= kMaxNoticesPerFlush) {
            Log::error(where(), ": state hooks keep changing state; stopped after ", kMaxNoticesPerFlush, " calls");
            break;
        }
        const Notice notice = notices_[i]; // hooks may queue more and move the vector
        const AnimatorState& s = controller->state(notice.state);
        switch (notice.kind) {
        case Notice::Kind::Event:
            if (gameObject()) gameObject()->sendMessage(notice.method);
            break;
        case Notice::Kind::Enter:
            for (const auto& b : s.behaviours) b->onStateEnter(*this, s.name);
            break;
        case Notice::Kind::Exit:
            for (const auto& b : s.behaviours) b->onStateExit(*this, s.name);
            for (const std::string& m : s.exitMethods) {
                if (gameObject()) gameObject()->sendMessage(m);
            }
            if (exitListener_) exitListener_(*this, s.name);
            break;
        }
    }
    notices_.clear();
    flushing_ = false;
}

// Returns a pointer into parameters_ for the setter to write through at once; setController()
// makes it invalid. Null means the name is unknown or of another type, and the setter then changes
// nothing.
float* Animator::parameter(std::string_view name, ParameterType type, const char* action) {
    const int index = controller_ ? controller_->findParameter(name) : -1;
    if (index < 0) {
        reportOnce("?" + std::string(name),
                   where() + ": no parameter '" + std::string(name) + "' (" + action + " ignored)");
        return nullptr;
    }
    const ParameterType actual = controller_->parameters()[static_cast<size_t>(index)].type;
    if (actual != type) {
        reportOnce("!" + std::string(name), where() + ": parameter '" + std::string(name) + "' is " +
                                                parameterTypeName(actual) + ", not " + parameterTypeName(type) +
                                                " (" + action + " ignored)");
        return nullptr;
    }
    return &parameters_[static_cast<size_t>(index)];
}

float Animator::readParameter(std::string_view name, ParameterType type) const {
    const int index = controller_ ? controller_->findParameter(name) : -1;
    if (index < 0 || controller_->parameters()[static_cast<size_t>(index)].type != type) {
        reportOnce("r" + std::string(name), where() + ": no " + parameterTypeName(type) + " parameter '" +
                                                std::string(name) + "' to read; 0 returned");
        return 0;
    }
    return parameters_[static_cast<size_t>(index)];
}

void Animator::setBool(std::string_view name, bool value) {
    if (float* p = parameter(name, ParameterType::Bool, "setBool")) *p = value ? 1.0f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    // Values are stored as floats whatever their type, so integers are exact only up to 16777216
    // in size.
    if (float* p = parameter(name, ParameterType::Int, "setInteger")) *p = static_cast<float>(value);
}
void Animator::setFloat(std::string_view name, float value) {
    if (float* p = parameter(name, ParameterType::Float, "setFloat")) *p = value;
}
void Animator::setTrigger(std::string_view name) {
    if (float* p = parameter(name, ParameterType::Trigger, "setTrigger")) *p = 1.0f;
}
void Animator::resetTrigger(std::string_view name) {
    if (float* p = parameter(name, ParameterType::Trigger, "resetTrigger")) *p = 0.0f;
}
bool Animator::getBool(std::string_view name) const { return readParameter(name, ParameterType::Bool) != 0; }
int Animator::getInteger(std::string_view name) const {
    return static_cast<int>(readParameter(name, ParameterType::Int));
}
float Animator::getFloat(std::string_view name) const { return readParameter(name, ParameterType::Float); }
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->findParameter(name) >= 0;
}

std::string Animator::currentStateName() const {
    return controller_ && current_ >= 0 ? controller_->state(current_).name : std::string();
}

std::string Animator::nextStateName() const {
    return controller_ && next_ >= 0 ? controller_->state(next_).name : std::string();
}

float Animator::normalizedTime() const {
    return controller_ && current_ >= 0 ? normalizedOf(current_, currentTime_) : 0.0f;
}

} // namespace engine
