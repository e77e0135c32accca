#pragma once
// One level as its file describes it, checked: what LevelFile reads and
// LevelBuilder turns into the level's template. World metres; the level lies
// in the x-y plane with the track centred on z = 0.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace content {

/// The ground as a height line along x, pulled across the track and given a depth.
struct TrackProfile {
    std::vector<engine::Vector2> points; // metres, top of the surface, x strictly rising
    float width = 8;                     // metres across (z)
    float thickness = 2;                 // metres below the surface
    std::string look;                    // a TrackLooks name
};

/// A level object of a registered kind (content/props): where it stands and its own settings.
struct PropPlacement {
    std::string kind;
    engine::Vector3 position;            // metres
    engine::Vector3 rotation;            // Euler degrees
    nlohmann::json settings;             // checked by the kind
};

struct LevelData {
    static constexpr int kFormat = 1;    // the format version this game reads

    std::string name;                    // "Level7"
    std::vector<TrackProfile> track;
    std::vector<PropPlacement> props;
    engine::Vector3 start;               // metres, where the bike's origin starts
    bool headingPlusX = true;            // the bike faces +x (else -x)
    std::vector<engine::Vector3> checkpoints;
    engine::Vector3 finish;
    std::string sky = "day";             // a sky name (LevelFile::skyNames)
    float waterHeight = -20;             // metres
    float threeStarSeconds = 60;         // target_time_for_3_stars of this level
};

} // namespace content
