/*
 * Tests the two parsers behind the system values with literal text, so results do not depend on
 * the machine: a kernel release becomes an OS level, and meminfo text becomes whole megabytes.
 * Text without a usable number gives no value.
 */
#include "platform/device/SystemInfo.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(SystemInfo, KernelReleaseMapsToOsLevel) {
    struct Case {
        const char* release;
        std::optional<int> level;
    };
    // Major and minor compare as whole numbers: 6.12 ranks above 6.6 and 4.9 below 4.14. A minor
    // number is required, so a bare 6 has no level.
    const Case cases[] = {
        {"6.1.0-18-amd64", 34},  {"6.6.30", 35},        {"6.12.1-arch1", 35}, {"5.15.0-91-generic", 33},
        {"5.10.0-28-cloud-amd64", 31}, {"5.4.0", 30},  {"4.19.112", 29},     {"4.14.0", 28},
        {"4.9", 27},             {"3.2.0", 19},         {"10.0", 35},         {"", std::nullopt},
        {"linux", std::nullopt}, {"6", std::nullopt},   {"6.", std::nullopt}, {".1.0", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(osLevelFromKernelRelease(c.release), c.level) << c.release;
}

TEST(SystemInfo, MemTotalFromMeminfo) {
    struct Case {
        const char* text;
        std::optional<int> mb;
    };
    // Kilobytes are divided by 1024 and rounded down: 16314420 gives 15932, dropping 52 kB.
    const Case cases[] = {
        {"MemTotal:       16314420 kB\nMemFree:         1234 kB\n", 15932},
        {"MemTotal: 3993600 kB\n", 3900},
        {"SwapTotal: 1 kB\nMemTotal:        4096 kB\n", 4},
        {"MemFree: 100 kB\n", std::nullopt},
        {"MemTotal: lots\n", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(memoryMbFromMeminfo(c.text), c.mb) << c.text;
}
