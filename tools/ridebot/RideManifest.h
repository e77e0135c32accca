#pragma once
// content/rides/release-hashes.txt: what each recorded ride ends in when the
// Release build replays it (state hash, finish time, flips), as
// scripts/measure-ride-hashes.sh writes it.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ridebot {

struct MeasuredRide {
    std::string file;       // "level3-bike0.rec"
    int level = 0, bike = 0; // from the name; 0 and 0 when it does not follow it
    std::string hash;
    std::optional<float> timer; // seconds at the finish, when measured
    int frontFlips = 0, backFlips = 0;
};

class RideManifest {
public:
    /// The rides listed in a manifest file (none when it is missing).
    static std::vector<MeasuredRide> read(const std::filesystem::path& file);
    /// "level3-bike0.rec".
    static std::string rideName(int level, int bike);
};

} // namespace ridebot
