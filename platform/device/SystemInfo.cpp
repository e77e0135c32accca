/*
 * Turns kernel, memory and naming data from a Linux system into plain values. The two parsers work
 * on text alone, while kernelRelease and readSystemFile fetch text and return an empty string on
 * failure. The parsers answer an empty string with nullopt, so a failed read can be passed
 * straight on.
 */
#include "platform/device/SystemInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <array>
#include <charconv>
#include <fstream>
#include <iterator>
#include <utility>

namespace engine {
namespace {

// (kernel major, minor) -> the phone API level of the OS release that first
// shipped on it. The game only compares against 29 (detailed water), so the
// mapping has to be right around there and monotonic elsewhere.
constexpr std::array<std::pair<std::pair<int, int>, int>, 10> kLevels{{
    {{3, 10}, 21},
    {{3, 18}, 23},
    {{4, 4}, 25},
    {{4, 9}, 27},
    {{4, 14}, 28},
    {{4, 19}, 29},
    {{5, 4}, 30},
    {{5, 10}, 31},
    {{5, 15}, 33},
    {{6, 1}, 34},
}};
constexpr int kOldestLevel = 19; // kernels before 3.10
constexpr int kNewestLevel = 35; // kernels from 6.6 on
constexpr std::pair<int, int> kNewestKernel{6, 6};

std::string trim(std::string text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

// Moves pos past the digits only on success. A number too large for int counts as a failure, as
// does an empty rest such as the one after the dot in "6.".
bool readNumber(std::string_view text, size_t& pos, int& out) {
    auto [end, ec] = std::from_chars(text.data() + pos, text.data() + text.size(), out);
    if (ec != std::errc() || end == text.data() + pos) return false;
    pos = static_cast<size_t>(end - text.data());
    return true;
}

} // namespace

std::optional<int> osLevelFromKernelRelease(std::string_view release) {
    size_t pos = 0;
    int major = 0;
    int minor = 0;
    if (!readNumber(release, pos, major) || pos >= release.size() || release[pos] != '.') return std::nullopt;
    ++pos;
    if (!readNumber(release, pos, minor)) return std::nullopt;
    std::pair<int, int> version{major, minor};
    // Pairs compare major first, then minor as whole numbers, so 6.12 counts as newer than 6.6 and
    // leaves here before the table is consulted.
    if (version >= kNewestKernel) return kNewestLevel;
    int level = kOldestLevel;
    // The last match wins, so the rows must stay in ascending order: 5.12 passes {5, 10} but not
    // {5, 15} and gets 31.
    for (const auto& [kernel, api] : kLevels) {
        if (version >= kernel) level = api;
    }
    return level;
}

std::optional<int> memoryMbFromMeminfo(std::string_view meminfo) {
    constexpr std::string_view kField = "MemTotal:";
    size_t at = meminfo.find(kField);
    // The field must start the text or a line, so a longer name that merely ends in it is not
    // taken for it.
    if (at == std::string_view::npos || (at != 0 && meminfo[at - 1] != '\n')) return std::nullopt;
    size_t pos = meminfo.find_first_not_of(' ', at + kField.size());
    long long kb = 0;
    if (pos == std::string_view::npos) return std::nullopt;
    auto [end, ec] = std::from_chars(meminfo.data() + pos, meminfo.data() + meminfo.size(), kb);
    if (ec != std::errc() || end == meminfo.data() + pos || kb < 0) return std::nullopt;
    // Whole division rounds down: 2047 kB gives 1 MB.
    return static_cast<int>(kb / 1024);
}

std::string kernelRelease() {
    utsname name{};
    if (uname(&name) != 0) return {};
    return name.release;
}

std::string readSystemFile(const char* path) {
    std::ifstream in(path);
    if (!in) return {};
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string systemDeviceName() {
    std::string product = trim(readSystemFile("/sys/class/dmi/id/product_name"));
    if (!product.empty()) return product;
    // The zeroed buffer and the length one short of it keep a final terminator even when
    // gethostname cuts a long name.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0 && host[0] != '\0') return host;
    return "Linux device";
}

} // namespace engine
