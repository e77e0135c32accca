/*
 * Checks how each window or app change maps to the background state: true for going there, false
 * for coming back, and empty for focus changes, which say nothing about it.
 */
#include "platform/input/sdl/SdlAppLifecycle.h"

#include <gtest/gtest.h>

using engine::SdlAppLifecycle;
using Change = SdlAppLifecycle::Change;

namespace {

TEST(AppLifecycleTest, OnlyLeavingTheScreenIsATripToTheBackground) {
    struct Case {
        Change change;
        std::optional<bool> background;
        const char* name;
    };
    const Case cases[] = {
        {Change::Minimized, true, "minimised"},
        {Change::Hidden, true, "hidden"},
        {Change::AppDidEnterBackground, true, "the platform's own background event"},
        {Change::Restored, false, "restored"},
        {Change::Shown, false, "shown again"},
        {Change::AppDidEnterForeground, false, "the platform's own foreground event"},
        {Change::FocusLost, std::nullopt, "clicking another window is not the background"},
        {Change::FocusGained, std::nullopt, "nor is coming back to this one"},
    };
    // An empty optional equals only another empty one, so answering false for a focus change would
    // fail here.
    for (const Case& c : cases) EXPECT_EQ(SdlAppLifecycle::backgroundAfter(c.change), c.background) << c.name;
}

} // namespace
