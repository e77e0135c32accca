#pragma once
// The frame-time cap: tells the app loop how long to wait so frames start no
// faster than the target rate. Pure arithmetic on times the app reads; the
// app does the sleeping (nothing below app/ sleeps or reads the clock).
namespace engine {

class FramePacer {
public:
    /// `maxFps` <= 0 means uncapped (vsync alone paces the loop).
    explicit FramePacer(int maxFps = 0) { setMaxFps(maxFps); }
    /// Changes the cap (<= 0: uncapped); pacing restarts.
    void setMaxFps(int maxFps);
    /// The cap, frames per second (0: uncapped).
    int maxFps() const { return maxFps_; }

    /// Seconds to wait before starting the next frame, given the current time (seconds, any fixed origin).
    /// Deadlines follow each other exactly, so the average rate holds; after a long stall
    /// (more than one frame behind) pacing restarts from now instead of rushing to catch up.
    double secondsToWait(double now);

private:
    int maxFps_ = 0;
    double period_ = 0;      // seconds
    double nextStart_ = -1;  // seconds; negative before the first frame
};

} // namespace engine
