/*
 * Checks that one Log::info call prints one prefixed line to stderr and keeps one entry, with
 * trailing line breaks dropped whatever their number or style.
 */
#include "platform/core/Log.h"

#include <gtest/gtest.h>

using engine::Log;

namespace {

TEST(LogTest, EveryMessageIsExactlyOneLine) {
    struct Case {
        std::string message;
        std::string printed;
        const char* name;
    };
    const Case cases[] = {
        {"ready", "[info] ready\n", "a plain message"},
        {"ready\n", "[info] ready\n", "a trailing break prints no empty line"},
        {"ready\r\n\n", "[info] ready\n", "nor do several, Windows style included"},
        {"\n", "[info] \n", "a message of breaks only is one empty message"},
    };
    for (const Case& c : cases) {
        Log::clear();
        testing::internal::CaptureStderr();
        Log::info(c.message);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.printed) << c.name;
        ASSERT_EQ(Log::recent().size(), 1u) << c.name;
        // The kept copy has no line break of its own, so one is added to compare it with the
        // printed text.
        EXPECT_EQ(Log::recent()[0] + "\n", c.printed) << c.name << " (the kept copy)";
    }
}

} // namespace
