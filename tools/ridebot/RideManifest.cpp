/*
 * Parses the manifest's whitespace-separated lines into rides and builds the file names they
 * carry.
 */
#include "tools/ridebot/RideManifest.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace ridebot {

std::vector<MeasuredRide> RideManifest::read(const std::filesystem::path& file) {
    std::vector<MeasuredRide> rides;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        MeasuredRide ride;
        fields >> ride.file >> ride.hash;
        float timer = 0;
        // The time stays unset unless it and both flip counts can be read; a line with just a name
        // and hash is still kept.
        if (fields >> timer >> ride.frontFlips >> ride.backFlips) ride.timer = timer;
        // This pattern must stay in step with rideName().
        std::sscanf(ride.file.c_str(), "level%d-bike%d.rec", &ride.level, &ride.bike);
        rides.push_back(ride);
    }
    return rides;
}

std::string RideManifest::rideName(int level, int bike) {
    return "level" + std::to_string(level) + "-bike" + std::to_string(bike) + ".rec";
}

} // namespace ridebot
