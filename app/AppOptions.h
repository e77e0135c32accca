#pragma once
#include "platform/device/DateTime.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace flipline {

/// Everything the command line can ask of a run.
struct AppOptions {
    bool headless = false;
    bool help = false;
    bool printHash = false; // print the state hash when the run ends
    bool debugKeys = false; // the ride's tuning keys (2, F, V, E, Q, Z, C, R, Right Shift)
    bool noSound = false;   // mix nothing and open no sound device; sources keep their clocks
    bool gallery = false;   // ride the prop gallery (content/levels/Gallery.json) as the level
    std::filesystem::path dataDir;                 // empty: the default player folder
    std::optional<std::filesystem::path> script;
    std::optional<int64_t> frames;
    std::optional<std::filesystem::path> dumpState;
    std::optional<std::filesystem::path> screenshot;
    std::optional<engine::LocalDateTime> now;
    std::optional<int> scene;
    std::optional<int> level;
    std::optional<int> bike;
    std::optional<int> osLevel;
    std::optional<int> memoryMb;
    std::optional<uint64_t> seed;
    std::optional<std::string> ads; // "name=value,..." over the ad stand-in's settings
    std::optional<std::filesystem::path> record; // write the run's input by game frame here
    std::optional<std::filesystem::path> replay; // play a recording back instead of taking input
    bool verifyRide = false;                     // the replay is a ride to check (--verify-ride)
    std::optional<std::filesystem::path> rideOut; // a checked ride goes here, with its poses
    bool keepFaster = false;                     // ...unless the ride already there is as fast
    std::optional<std::filesystem::path> importRide; // check a ride file and keep it as a best ride
    std::optional<std::pair<int, int>> exportRide;   // (level, bike) of the best ride to export
};

/// The outcome of reading the command line: options, or one message naming the bad flag.
struct ParsedOptions {
    AppOptions options;
    std::string error; // empty when the command line was good
};

/// Reads the flags (argv[0] is skipped).
ParsedOptions parseOptions(const std::vector<std::string>& args);

/// The folder the player's data lives in when --data-dir is not given:
/// $XDG_DATA_HOME/flipline, else ~/.local/share/flipline.
std::filesystem::path defaultDataDir();

/// The usage text printed by --help.
std::string usageText();

} // namespace flipline
