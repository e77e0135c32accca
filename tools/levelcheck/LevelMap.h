#pragma once
// A level's side view as a PNG: the track, the props by kind (with a legend),
// checkpoints, start, finish, water, and the bot's path coloured by its speed.
#include "content/levels/LevelData.h"

#include <filesystem>
#include <string>
#include <vector>

namespace levelcheck {

/// Where the bot's bike was, every grip of its ride.
struct PathSample {
    float x = 0, y = 0; // metres
    float speed = 0;    // m/s along the heading
};

class LevelMap {
public:
    /// Draws the map; "" when written, else why not.
    static std::string write(const content::LevelData& level, const std::string& title,
                             const std::vector<PathSample>& path, const std::filesystem::path& file);
};

} // namespace levelcheck
