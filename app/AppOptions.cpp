/*
 * Turns the words of the command line into an AppOptions, or into one message about the first
 * problem found. parseOptions walks the words after the program name: plain switches are set in
 * its own if chain, and flags that take a value are looked up in valueFlags(), whose setter checks
 * the next word and stores it. Only when all words are read do replayConflict and rideFlagConflict
 * judge the combination, so the order of the flags does not matter to them. The default data
 * folder and the help text are kept here too.
 */
#include "app/AppOptions.h"

#include "game/state/SceneIndex.h"
#include "platform/sdk/AdSdk.h"

#include <charconv>
#include <cstdlib>
#include <functional>
#include <map>

namespace flipline {

namespace {

// The whole text has to be the number: "12x", " 5", "+5" and an empty text all give nullopt. A
// minus sign is refused too when Int is unsigned.
template <class Int> std::optional<Int> parseInt(const std::string& text, Int min, Int max) {
    Int value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars reports missing digits and overflow through ec, but it stops without an error at
    // the first character it cannot use. The ptr test is what catches "12x", where it stops after
    // "12".
    if (ec != std::errc() || ptr != end || value < min || value > max) return std::nullopt;
    return value;
}

using Setter = std::function<std::string(AppOptions&, const std::string& value)>;

// A flag that takes an integer in [min, max].
template <class Int> Setter intFlag(std::optional<Int> AppOptions::*field, Int min, Int max) {
    // The captures are copies because the setter stays in the static map long after intFlag has
    // returned.
    return [field, min, max](AppOptions& o, const std::string& value) -> std::string {
        auto parsed = parseInt<Int>(value, min, max);
        // A setter returns the middle of a sentence and parseOptions adds the rest: --bike 1001
        // ends as "flag --bike expects a whole number from 0 to 1000, got '1001'". An empty string
        // means the value was stored.
        if (!parsed) return "expects a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        o.*field = *parsed;
        return {};
    };
}

// Only an empty value is refused here. Whether the file exists or can be written shows when the
// run uses it.
Setter pathFlag(std::optional<std::filesystem::path> AppOptions::*field) {
    return [field](AppOptions& o, const std::string& value) -> std::string {
        if (value.empty()) return "expects a file path";
        o.*field = std::filesystem::path(value);
        return {};
    };
}

// Built on the first call and shared from then on. A flag found here takes the next word as its
// value; switches without a value do not belong in this map.
const std::map<std::string, Setter>& valueFlags() {
    static const std::map<std::string, Setter> flags = {
        {"--data-dir",
         [](AppOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "expects a folder path";
             o.dataDir = v;
             return {};
         }},
        {"--script", pathFlag(&AppOptions::script)},
        {"--record", pathFlag(&AppOptions::record)},
        {"--replay", pathFlag(&AppOptions::replay)},
        {"--verify-ride",
         [](AppOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "expects a ride file";
             // Fills the same field as --replay, so replayConflict and the replay set-up in
             // GameApp apply to a checked ride as well. verifyRide only adds the report at the
             // end.
             o.replay = std::filesystem::path(v);
             o.verifyRide = true;
             return {};
         }},
        {"--ride-out", pathFlag(&AppOptions::rideOut)},
        {"--import-ride", pathFlag(&AppOptions::importRide)},
        {"--export-ride",
         [](AppOptions& o, const std::string& v) -> std::string {
             // For "3:0" the colon is at 1, so the level is read from "3" and the bike from "0".
             // In "3:0:1" the bike text is "0:1", which parseInt refuses.
             const size_t colon = v.find(':');
             const auto level = parseInt<int>(v.substr(0, colon), 1, 100000);
             // The npos test is needed: npos + 1 wraps to 0, so without it a plain "3" would be
             // read as level 3 with bike 3.
             const auto bike = colon == std::string::npos ? std::nullopt : parseInt<int>(v.substr(colon + 1), 0, 1000);
             if (!level || !bike) return "expects LEVEL:BIKE (like 3:0)";
             o.exportRide = std::make_pair(*level, *bike);
             return {};
         }},
        {"--frames", intFlag<int64_t>(&AppOptions::frames, 0, int64_t(1) << 40)},
        {"--dump-state", pathFlag(&AppOptions::dumpState)},
        {"--screenshot", pathFlag(&AppOptions::screenshot)},
        {"--now",
         [](AppOptions& o, const std::string& v) -> std::string {
             auto parsed = engine::parseDateTime(v);
             if (!parsed) return "expects a local date and time like 2027-01-05T10:00:00";
             o.now = *parsed;
             return {};
         }},
        {"--scene", intFlag<int>(&AppOptions::scene, SceneIndex::Splash, SceneIndex::Gameplay)},
        {"--level", intFlag<int>(&AppOptions::level, 1, 100000)},
        {"--bike", intFlag<int>(&AppOptions::bike, 0, 1000)},
        {"--os-level", intFlag<int>(&AppOptions::osLevel, 1, 1000)},
        {"--memory-mb", intFlag<int>(&AppOptions::memoryMb, 1, 1 << 24)},
        {"--seed", intFlag<uint64_t>(&AppOptions::seed, 0, UINT64_MAX)},
        {"--ads",
         [](AppOptions& o, const std::string& v) -> std::string {
             if (v.empty()) return "expects name=value pairs separated by commas";
             // Checked here, with every other flag, before the run creates or writes anything.
             if (std::string error; !engine::AdSdk::checkAssignments(v, error)) return "expects ad stand-in settings: " + error;
             // The text is kept as given. GameApp::startServices applies it later, once the ad
             // settings from the files are loaded.
             o.ads = v;
             return {};
         }},
    };
    return flags;
}

// A replay starts where its recording started and takes no other input: the flags that
// would change either are refused, so the run cannot quietly differ from the recorded one.
std::string replayConflict(const AppOptions& o) {
    // The message names the first given flag in the order of this table, not of the command line.
    // Flags that are absent here, such as --frames, --headless and --screenshot, may go with a
    // replay. A new flag that changes the start or the input needs a row.
    const std::pair<bool, const char*> taken[] = {
        {o.script.has_value(), "--script"},   {o.record.has_value(), "--record"},
        {o.scene.has_value(), "--scene"},     {o.level.has_value(), "--level"},
        {o.bike.has_value(), "--bike"},       {o.seed.has_value(), "--seed"},
        {o.now.has_value(), "--now"},         {o.osLevel.has_value(), "--os-level"},
        {o.memoryMb.has_value(), "--memory-mb"}, {o.ads.has_value(), "--ads"},
        {o.gallery, "--gallery"},
    };
    for (const auto& [given, flag] : taken) {
        if (given) return std::string("flag ") + flag + " cannot go with --replay: the recording sets the start and the input";
    }
    return {};
}

// The ride flags each need their partner, and import and export are runs of their own.
std::string rideFlagConflict(const AppOptions& o) {
    // The first two tests form a chain: --keep-faster needs --ride-out, which in turn needs
    // --verify-ride.
    if (o.rideOut && !o.verifyRide) return "flag --ride-out goes with --verify-ride";
    if (o.keepFaster && !o.rideOut) return "flag --keep-faster goes with --ride-out";
    if (o.importRide && o.exportRide) return "flags --import-ride and --export-ride are runs of their own: give one";
    // o.replay stands for --verify-ride as well, since that flag sets it too.
    if ((o.importRide || o.exportRide) && (o.replay || o.script || o.record)) {
        return std::string("flag ") + (o.importRide ? "--import-ride" : "--export-ride") +
               " cannot go with --replay, --verify-ride, --script or --record";
    }
    return {};
}

} // namespace

// When error is set, the options hold whatever was read before the bad word, so callers must look
// at error first. A value flag given twice keeps its last value.
ParsedOptions parseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& flag = args[i];
        if (flag == "--headless") {
            result.options.headless = true;
            continue;
        }
        if (flag == "--debug-keys") {
            result.options.debugKeys = true;
            continue;
        }
        if (flag == "--no-sound") {
            result.options.noSound = true;
            continue;
        }
        if (flag == "--gallery") {
            result.options.gallery = true;
            continue;
        }
        // Reading goes on after --help, so a bad flag later in the line is still reported.
        if (flag == "--help" || flag == "-h") {
            result.options.help = true;
            continue;
        }
        if (flag == "--keep-faster") {
            result.options.keepFaster = true;
            continue;
        }
        if (flag == "--print-hash") {
            result.options.printHash = true;
            continue;
        }
        auto it = valueFlags().find(flag);
        if (it == valueFlags().end()) {
            result.error = "unknown flag '" + flag + "' (try --help)";
            return result;
        }
        if (i + 1 >= args.size()) {
            result.error = "flag " + flag + " needs a value";
            return result;
        }
        // Stepping i here keeps the loop from reading the value as a flag. The word is taken
        // whatever it looks like, so a value may start with a dash.
        const std::string& value = args[++i];
        if (std::string problem = it->second(result.options, value); !problem.empty()) {
            result.error = "flag " + flag + " " + problem + ", got '" + value + "'";
            return result;
        }
    }
    // A replay conflict is reported ahead of a ride flag conflict, because only one message can be
    // returned.
    if (result.options.replay) result.error = replayConflict(result.options);
    if (result.error.empty()) result.error = rideFlagConflict(result.options);
    return result;
}

std::filesystem::path defaultDataDir() {
    // A variable that is set but empty counts as not set, here and for HOME. With neither, the
    // data goes to a folder under the current directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "flipline";
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "flipline";
    }
    return std::filesystem::current_path() / "flipline-data";
}

std::string usageText() {
    // This list is written by hand and not built from valueFlags(), so adding or changing a flag
    // means editing both.
    return R"(usage: flipline [flags]
  --headless            no window, no audio device, fixed 1/60 s frames, as fast as possible
  --data-dir DIR        the player's data folder (created when missing)
  --script FILE         run an automation script, then quit (unless it ends with `stay`)
  --frames N            quit after N frames
  --dump-state FILE     write the JSON state dump when the run ends
  --screenshot FILE     write the last frame as PNG
  --now DATE            the local clock starts here (2027-01-05T10:00:00) and runs with game frames
  --scene N             start in scene N (0 splash, 1 menu, 2 gameplay)
  --level N, --bike N   set CurrentLevel / CurrentBike for that start
  --gallery             ride the prop gallery (content/levels/Gallery.json) as that level
  --os-level N          the OS API level the game reads
  --memory-mb N         the memory size the game reads
  --seed N              seed of every random stream
  --debug-keys          the ride's tuning keys: 2 full throttle, F/V and E/Q rider lean, Z stability,
                        C reverse, R restart (with Right Shift: at the fixed spot)
  --ads NAME=VALUE,...  ad stand-in settings over ads.json (rewardedFill=false, loadDelaySeconds=3, ...)
  --record FILE         write every input event by game frame, with the run's start (docs/recording.md)
  --replay FILE         play a recording back and end where it ended (a fresh data folder unless --data-dir)
  --verify-ride FILE    replay a ride (or a recording) and check it ends where it says; one line says
                        how it went (exit 0 checked, 3 refused)
  --ride-out FILE       with --verify-ride: write the checked ride there, with the poses of every frame
  --keep-faster         with --ride-out: keep the ride already there when it is as fast
  --import-ride FILE    check a ride file by its replay and keep it as the best ride of its level and bike
  --export-ride L:B     copy the best ride of level L with bike B to the data folder's exports/
  --print-hash          print the hash of the game's state when the run ends
  --no-sound            mix no sound and open no sound device (the game's state is the same)
)";
}

} // namespace flipline
