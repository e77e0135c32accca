/*
 * Gives access to the single TimeState that the whole process shares. The getters return what the
 * engine loop stored there, and the setters for step and scale keep the old value when given an
 * unusable one.
 */
#include "platform/core/Time.h"

#include "platform/core/Log.h"
#include "platform/core/TimeState.h"

#include <cmath>

namespace engine {

TimeState& timeState() {
    static TimeState state;
    return state;
}

float Time::deltaTime() {
    // Code that multiplies by deltaTime() works in both kinds of update: at the defaults it gets
    // 0.02 inside a fixed step, whatever the frame took.
    const TimeState& t = timeState();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime; // no fixed step runs at time scale 0
}
float Time::unscaledDeltaTime() { return timeState().unscaledDeltaTime; }
float Time::fixedDeltaTime() { return timeState().fixedDeltaTime; }
void Time::setFixedDeltaTime(float seconds) {
    // Written as !(x > 0) so that NaN, which fails every comparison, is refused along with zero
    // and negatives.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        Log::warn("Time: fixed step must be a positive number of seconds, got ", seconds, "; kept ",
                  timeState().fixedDeltaTime);
        return;
    }
    timeState().fixedDeltaTime = seconds;
}
// The clock is kept as a double. Near 100000 seconds a float moves in steps of about 0.008, so
// small differences need timeAsDouble().
float Time::time() { return static_cast<float>(timeState().time); }
double Time::timeAsDouble() { return timeState().time; }
float Time::unscaledTime() { return static_cast<float>(timeState().unscaledTime); }
double Time::unscaledTimeAsDouble() { return timeState().unscaledTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(timeState().realtime); }
float Time::timeScale() { return timeState().timeScale; }
void Time::setTimeScale(float scale) {
    // Unlike the fixed step, 0 is accepted here, as it pauses scaled time.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        Log::warn("Time: time scale must be 0 or more, got ", scale, "; kept ", timeState().timeScale);
        return;
    }
    timeState().timeScale = scale;
}
int64_t Time::frameCount() { return timeState().frameCount; }
float Time::maximumDeltaTime() { return timeState().maximumDeltaTime; }
bool Time::inFixedStep() { return timeState().inFixedStep; }

int Application::targetFrameRate() { return timeState().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { timeState().targetFrameRate = fps; }
bool Application::screenNeverSleeps() { return timeState().screenNeverSleeps; }
void Application::setScreenNeverSleeps(bool never) { timeState().screenNeverSleeps = never; }

} // namespace engine
