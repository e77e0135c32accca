#include "app/FrameAccumulator.h"

#include <gtest/gtest.h>

#include <vector>

using flipline::FrameAccumulator;

namespace {

constexpr double kFrame = FrameAccumulator::kGameFrame;

TEST(FrameAccumulatorTest, RealTimeBecomesWholeGameFrames) {
    struct Case {
        std::vector<double> waits; // seconds between loop turns
        std::vector<int> due;      // game frames due after each
        const char* name;
    };
    const Case cases[] = {
        {{kFrame, kFrame, kFrame}, {1, 1, 1}, "a 60 Hz display"},
        {{1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144, 1.0 / 144}, {0, 0, 1, 0, 1}, "a 144 Hz display: frames wait their turn"},
        {{1.0 / 120, 1.0 / 120, 1.0 / 120, 1.0 / 120}, {0, 1, 0, 1}, "the window's own cap of 120"},
        {{1.0 / 30, 1.0 / 30}, {2, 2}, "a slow machine runs two frames a turn"},
        // vsync wakes a little early or late: each turn still owes exactly one frame.
        {{kFrame - 0.0003, kFrame + 0.0003, kFrame - 0.0004, kFrame + 0.0002}, {1, 1, 1, 1}, "vsync jitter"},
        {{0.0, -0.5, 0.0}, {0, 0, 0}, "no time or a clock that went back owes nothing"},
        {{3.0}, {15}, "a long stall counts as a quarter second"},
        {{kFrame * 0.5, kFrame * 0.5, kFrame * 0.25}, {0, 1, 0}, "parts of frames add up"},
    };
    for (const Case& c : cases) {
        FrameAccumulator owed;
        std::vector<int> due;
        for (double wait : c.waits) due.push_back(owed.advance(wait));
        EXPECT_EQ(due, c.due) << c.name;
        EXPECT_LT(owed.owed(), kFrame) << c.name;
        EXPECT_GE(owed.owed(), 0.0) << c.name;
    }
}

TEST(FrameAccumulatorTest, AnHourOfUnevenTurnsLosesNoFrame) {
    // Turns of 7 ms and 11 ms, as a loop with an uneven load makes them.
    FrameAccumulator owed;
    long frames = 0;
    double seconds = 0;
    for (int i = 0; i < 60 * 60 * 111; ++i) {
        const double wait = i % 2 ? 0.011 : 0.007;
        seconds += wait;
        frames += owed.advance(wait);
    }
    EXPECT_NEAR(static_cast<double>(frames), seconds / kFrame, 1.0);
}

} // namespace
