#include "app/RecordedFlags.h"

#include <algorithm>

namespace flipline {

namespace {
// What a recording may carry: every flag that changes what the game does, and nothing that
// only changes where it writes (--data-dir, --dump-state) or how long it runs.
constexpr const char* kShapingFlags[] = {"--level", "--bike", "--now", "--os-level", "--memory-mb", "--ads", "--debug-keys", "--gallery"};
// A flag without a value of its own is written with this one, so every flag line reads alike.
constexpr const char* kSwitchOn = "on";
} // namespace

FlagList recordedFlags(const AppOptions& o) {
    FlagList flags;
    if (o.level) flags.emplace_back("--level", std::to_string(*o.level));
    if (o.bike) flags.emplace_back("--bike", std::to_string(*o.bike));
    if (o.now) flags.emplace_back("--now", engine::formatDateTime(*o.now));
    if (o.osLevel) flags.emplace_back("--os-level", std::to_string(*o.osLevel));
    if (o.memoryMb) flags.emplace_back("--memory-mb", std::to_string(*o.memoryMb));
    if (o.ads) flags.emplace_back("--ads", *o.ads);
    if (o.debugKeys) flags.emplace_back("--debug-keys", kSwitchOn);
    if (o.gallery) flags.emplace_back("--gallery", kSwitchOn);
    return flags;
}

std::string applyRecordedFlags(const FlagList& flags, AppOptions& options) {
    std::vector<std::string> args{"flipline"};
    for (const auto& [flag, value] : flags) {
        if (std::find(std::begin(kShapingFlags), std::end(kShapingFlags), flag) == std::end(kShapingFlags)) {
            return "flag " + flag + " is not one a recording may set";
        }
        args.push_back(flag);
        if (flag == "--debug-keys" || flag == "--gallery") {
            if (value != kSwitchOn) return "flag " + flag + " takes the value " + std::string(kSwitchOn) + ", not '" + value + "'";
            continue;
        }
        args.push_back(value);
    }
    ParsedOptions parsed = parseOptions(args);
    if (!parsed.error.empty()) return parsed.error;
    const AppOptions& r = parsed.options;
    options.level = r.level;
    options.bike = r.bike;
    options.now = r.now;
    options.osLevel = r.osLevel;
    options.memoryMb = r.memoryMb;
    options.ads = r.ads;
    options.debugKeys = r.debugKeys;
    options.gallery = r.gallery;
    return {};
}

} // namespace flipline
