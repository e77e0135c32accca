// The level checker: one summary line per level, then every fault; exit code 1
// when there is any, 2 on a bad command line.
#include "content/levels/LevelLibrary.h"
#include "platform/core/Log.h"
#include "tools/levelcheck/LevelCheck.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// Printed to stderr on a bad command line only. A new flag needs a line here as well as a branch
// in main.
const char* const kUsage =
    "usage: flipline-levelcheck [--levels DIR] [--bikes DIR] [--rides DIR] [--files-only] [--skill]\n"
    "                           [--level N] [--maps DIR]\n"
    "Checks every level file (default: the game's content/levels) and prints one line per level:\n"
    "length, props by kind, checkpoints, star times, the bot's time and stars with each bike.\n"
    "  --files-only  the files alone: no rides, no 3-star rule\n"
    "  --skill       also ride throttle-only and with one lean held, with every bike: from level 3 on they must fail\n"
    "  --maps DIR    draw a side-view map of each level, DIR/LevelN.png\n"
    "  --set-star-times  write the 3-star time the rule gives (content/levels/README.md) into each\n"
    "                level file that disagrees, then check\n";
}

int main(int argc, char** argv) {
    const std::filesystem::path content = content::LevelLibrary::shippedFolder().parent_path();
    levelcheck::CheckOptions o;
    bool setStars = false;
    o.levels = content / "levels";
    o.bikes = content / "bikes";
    o.rides = content / "rides";
    // A flag that needs a value fails its branch when it comes last and ends in the usage text
    // with exit code 2. So does --level with 0 or a word, since atoi gives 0 for both. When a flag
    // is repeated, the last value holds.
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        if (flag == "--files-only") o.checkRides = false;
        else if (flag == "--skill") o.skill = true;
        else if (flag == "--set-star-times") setStars = true;
        else if (flag == "--levels" && hasValue) o.levels = argv[++i];
        else if (flag == "--bikes" && hasValue) o.bikes = argv[++i];
        else if (flag == "--rides" && hasValue) o.rides = argv[++i];
        else if (flag == "--maps" && hasValue) o.maps = argv[++i];
        else if (flag == "--level" && hasValue && std::atoi(argv[i + 1]) > 0) o.only = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "flipline-levelcheck: bad flag or value: %s\n%s", flag.c_str(), kUsage);
            return 2;
        }
    }
    engine::Log::setEcho(false);
    // This goes before the check so that run reads the files as just rewritten. Its lines are
    // notices and do not count as faults.
    if (setStars) {
        for (const std::string& line : levelcheck::LevelCheck::setStarTimes(o)) std::printf("%s\n", line.c_str());
    }
    int faults = 0;
    for (const levelcheck::LevelReport& r : levelcheck::LevelCheck::run(o)) {
        // A report may have no summary; its faults are printed and counted all the same.
        if (!r.summary.empty()) std::printf("%s\n", r.summary.c_str());
        for (const std::string& f : r.faults) std::printf("  fault: %s\n", f.c_str());
        faults += static_cast<int>(r.faults.size());
    }
    if (faults) std::printf("%d fault%s\n", faults, faults == 1 ? "" : "s");
    // The count itself is not the exit code: POSIX keeps only its low 8 bits, so 256 faults would
    // look like success.
    return faults ? 1 : 0;
}
