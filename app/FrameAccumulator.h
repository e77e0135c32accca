#pragma once
// How many 1/60 s game frames the windowed loop owes after some real time:
// the game advances in whole game frames in a window exactly as headless, so a
// ride played on screen can be replayed. Pure arithmetic; FrameClock measures.
namespace flipline {

class FrameAccumulator {
public:
    static constexpr double kGameFrame = 1.0 / 60.0; // seconds
    /// A longer wait (a debugger stop, a dragged window) counts as this long: the game slows
    /// down instead of running a burst of catch-up frames.
    static constexpr double kLongestWait = 0.25; // seconds
    /// A wait this close to a whole number of game frames counts as exactly that many, so a
    /// display's vsync that jitters around 1/60 s gives one frame each time, not 0, 2, 0, 2.
    static constexpr double kSnap = 0.0005; // seconds

    /// Adds the real seconds since the last call; returns the game frames due now.
    int advance(double seconds);
    /// Real seconds carried to the next call (less than one game frame).
    double owed() const { return owed_; }

private:
    double owed_ = 0; // seconds
};

} // namespace flipline
