// The ride bot: finds a finishing ride of one level with one bike and writes it
// as a recording. One ride per run, so a job runner spreads a whole set over
// cores (scripts/record-rides.sh). Exit code 0 with the ride written, 1 when no
// finishing ride was found in the budget, 2 on a bad command line.
#include "content/levels/LevelFile.h"
#include "content/levels/LevelLibrary.h"
#include "platform/core/Log.h"
#include "tools/ridebot/RideRecorder.h"
#include "tools/ridebot/RideRun.h"
#include "tools/ridebot/RideSearch.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

const char* const kUsage =
    "usage: flipline-ridebot --level N --bike B --out FILE [--budget-minutes M] [--seed S] [--quiet]\n"
    "       flipline-ridebot --measure FILE...\n"
    "       flipline-ridebot --frame-at X FILE\n"
    "Searches for a ride of level N with bike B that reaches the finish, and writes it to FILE as a\n"
    "recording (docs/recording.md). Prints one line with the finish time, flips and cost.\n"
    "--measure replays recordings in the game binary and prints, per file, its name, the state hash\n"
    "it ends in, the finish time (seconds) and the front and back flips (content/rides/README.md).\n"
    "--frame-at prints the game frame at which the recording's bike first reaches world x = X (metres,\n"
    "levels that ride towards +x), e.g. to take a picture of a stretch (scripts/level-shots.sh).\n";

// Level 0 and bike -1 lie outside the accepted values, so parse() can tell a flag that was left
// out; bike 0 is a real choice.
struct Args {
    int level = 0, bike = -1;
    std::string out;
    double budgetMinutes = 40;
    uint64_t seed = 1;
    bool quiet = false;
};

// Accepts text only when strtod consumes all of it: "12" passes, "12x" stops early, and an empty
// string leaves end at the start. out is overwritten even when the result is false.
bool number(const char* text, double& out) {
    char* end = nullptr;
    out = std::strtod(text, &end);
    return end && *end == 0 && end != text;
}

bool parse(int argc, char** argv, Args& a) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        // Handled before the value check because it takes no value and may stand last.
        if (flag == "--quiet") {
            a.quiet = true;
            continue;
        }
        // Each remaining flag needs a value after it, which is taken as it stands. When a flag is
        // repeated, the last one wins.
        if (i + 1 >= argc) return false;
        const char* value = argv[++i];
        double n = 0;
        if (flag == "--out") {
            a.out = value;
        } else if (flag == "--level" && number(value, n) && n >= 1 && n == static_cast<int>(n)) {
            a.level = static_cast<int>(n);
        } else if (flag == "--bike" && number(value, n) && n >= 0 && n == static_cast<int>(n)) {
            a.bike = static_cast<int>(n);
        } else if (flag == "--budget-minutes" && number(value, n) && n > 0) {
            a.budgetMinutes = n;
        } else if (flag == "--seed" && number(value, n) && n >= 0) {
            // The number passes through a double, which holds whole numbers exactly up to 2^53.
            a.seed = static_cast<uint64_t>(n);
        } else {
            // Values out of range end up here as well as unknown flags: "--level 2.5" fails
            // because 2.5 differs from its whole part 2.
            std::fprintf(stderr, "flipline-ridebot: bad flag or value: %s %s\n", flag.c_str(), value);
            return false;
        }
    }
    return a.level > 0 && a.bike >= 0 && !a.out.empty();
}

} // namespace

// One line per recording: name, hash, finish time, front flips, back flips; 1 when one does not finish.
int measure(int count, char** files) {
    int status = 0;
    for (int i = 0; i < count; ++i) {
        bool finished = false;
        const ridebot::RecordedRide ride = ridebot::RideRecorder::replayed(files[i], finished);
        // A recording that fails is named on stderr and the loop goes on, so stdout holds lines
        // for finished rides only while the exit code still reports the failure.
        if (!ride.error.empty() || !finished) {
            std::fprintf(stderr, "flipline-ridebot: %s: %s\n", files[i], ride.error.empty() ? "does not reach the finish" : ride.error.c_str());
            status = 1;
            continue;
        }
        // Nine significant digits are enough to bring a 32-bit float back unchanged when the text
        // is read again.
        std::printf("%s %s %.9g %d %d\n", std::filesystem::path(files[i]).filename().c_str(), ride.hash.c_str(),
                    static_cast<double>(ride.timer), ride.frontFlips, ride.backFlips);
    }
    return status;
}

// The frame at which the replayed bike first gets to world x (levels that ride towards +x); 1 when it never does.
int frameAt(const char* xText, const char* file) {
    double x = 0;
    if (!number(xText, x)) {
        std::fprintf(stderr, "flipline-ridebot: --frame-at needs metres, got '%s'\n", xText);
        return 2;
    }
    engine::Log::setEcho(false);
    auto run = ridebot::RideRun::replay(file);
    // The position is read once per grip, so the frame printed is the one at the end of the grip
    // in which x was reached. A replay that does not start skips the loop and ends in the message
    // below.
    while (run->started() && !run->ended()) {
        const ridebot::RideState& s = run->watch();
        // x is 0 in a state that has not been filled yet, so without the riding test a target of 0
        // or less could match before the bike is live.
        if (s.riding && s.x >= x) {
            std::printf("%lld\n", static_cast<long long>(run->frame()));
            return 0;
        }
    }
    std::fprintf(stderr, "flipline-ridebot: %s: the bike never gets to x = %g m\n", file, x);
    return 1;
}

int main(int argc, char** argv) {
    // Both replay modes are picked out before parse(), which knows neither flag. --frame-at with
    // the wrong number of arguments falls through to it and ends in the usage text with exit code
    // 2.
    if (argc >= 2 && std::string(argv[1]) == "--measure") return measure(argc - 2, argv + 2);
    if (argc == 4 && std::string(argv[1]) == "--frame-at") return frameAt(argv[2], argv[3]);
    Args args;
    if (!parse(argc, argv, args)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    engine::Log::setEcho(false);
    const auto file = content::LevelLibrary::fileOf(content::LevelLibrary::shippedFolder(), args.level);
    const content::LevelReadResult read = content::LevelFile::readFile(file);
    // An unreadable level counts as a bad command line, exit code 2, and is reported before any
    // processor time goes into a search.
    if (!read.level) {
        for (const std::string& m : read.messages) std::fprintf(stderr, "%s\n", m.c_str());
        std::fprintf(stderr, "flipline-ridebot: level %d cannot be ridden (%s)\n", args.level, file.string().c_str());
        return 2;
    }
    // The remaining fields keep their defaults. The same setup goes to the search and to the
    // recorder, so the plan is written under the conditions it was found in.
    ridebot::RideSetup setup;
    setup.level = args.level;
    setup.bike = args.bike;
    ridebot::SearchOptions options;
    options.budgetSeconds = args.budgetMinutes * 60;
    // Seeds the search's choice of rules; the game's own seed in setup is left alone, so another
    // --seed explores other rides of the same run.
    options.seed = args.seed;
    const std::string who = "level " + std::to_string(args.level) + " bike " + std::to_string(args.bike);
    // Captures who by reference, which works because who outlives the search. With --quiet the
    // function stays empty and the search reports nothing.
    if (!args.quiet) options.progress = [&](const std::string& line) { std::fprintf(stderr, "%s: %s\n", who.c_str(), line.c_str()); };
    // The search refers to the level held in read, so read has to stay alive until run() returns.
    ridebot::RideSearch search(setup, *read.level, options);
    const ridebot::SearchResult found = search.run();
    const double coreMinutes = found.cpuSeconds / 60;
    if (!found.finished) {
        std::printf("%s: no finishing ride in %.1f core-minutes (%d tries, farthest %.1f m)\n", who.c_str(), coreMinutes,
                    found.tries, found.farthest);
        return 1;
    }
    // The time, flips and hash printed below come from the ride the recorder returns, while the
    // tries and the cost come from the search.
    const ridebot::RecordedRide ride = ridebot::RideRecorder::write(setup, found.plan, args.out);
    if (!ride.error.empty()) {
        std::fprintf(stderr, "flipline-ridebot: %s: %s\n", who.c_str(), ride.error.c_str());
        return 1;
    }
    // The last figure is game seconds per processor second over all tries: 12000 game s in 600
    // processor seconds prints 20. The tiny lower bound keeps the divisor above zero.
    std::printf("%s: %s in %.2f s, flips %d front %d back, hash %s; %d tries, %.0f game s in %.2f core-minutes "
                "(%.0f x real time)\n",
                who.c_str(), args.out.c_str(), ride.timer, ride.frontFlips, ride.backFlips, ride.hash.c_str(), found.tries,
                found.simulatedSeconds, coreMinutes, found.simulatedSeconds / std::max(found.cpuSeconds, 1e-9));
    return 0;
}
