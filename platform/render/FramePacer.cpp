/*
 * Paces frames by moving one deadline forward a whole period per call, so small delays do not add
 * up.
 */
#include "platform/render/FramePacer.h"

namespace engine {

void FramePacer::setMaxFps(int maxFps) {
    maxFps_ = maxFps > 0 ? maxFps : 0;
    period_ = maxFps_ > 0 ? 1.0 / maxFps_ : 0;
    nextStart_ = -1;
}

double FramePacer::secondsToWait(double now) {
    if (period_ <= 0) return 0;
    // At 50 fps, running over 0.02 s late restarts the schedule.
    if (nextStart_ < 0 || now - nextStart_ > period_) {
        nextStart_ = now + period_;
        return 0;
    }
    const double wait = nextStart_ > now ? nextStart_ - now : 0;
    nextStart_ += period_;
    return wait;
}

} // namespace engine
