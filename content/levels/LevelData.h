#pragma once
// One level as its file describes it, checked: what LevelFile reads and
// LevelBuilder turns into the level's template. World metres; the level lies
// in the x-y plane with the track centred on z = 0.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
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

/// One backdrop piece: hills, rocks, trees, buildings ... behind the track (content/levels/SceneryBuilder.h).
/// Drawn only: nothing of it collides, so it never changes a ride.
struct SceneryPiece {
    std::string kind;                    // a SceneryBuilder kind
    std::optional<float> from, to;       // metres along x (none: the whole level and the view past its ends)
    float distance = 0;                  // metres behind the track's centre line (+z, away from the camera)
    float spread = 0;                    // metres of depth the piece fills behind `distance`
    float height = 0;                    // metres, the tallest of it
    std::optional<float> base;           // metres, y of its foot (none: the water line)
    int count = 0;                       // how many objects (hills: bumps)
    engine::Color colour;                // the main colour
    uint32_t seed = 0;                   // places and shapes; one seed, one picture
    bool lights = false;                 // lit windows and lamps glow
};

/// Light and fog of a level; unset values follow its sky (GameplayWorld).
struct LevelAtmosphere {
    std::optional<engine::Color> sun;    // the sunlight's colour
    std::optional<float> intensity;      // of the sun
    std::optional<engine::Color> ambient;
    std::optional<float> fogStart, fogEnd; // metres from the camera
};

struct LevelData {
    static constexpr int kFormat = 1;    // the format version this game reads

    std::string name;                    // "Level7": the template's name
    std::string title;                   // "Harbour Cranes": what the player reads
    std::vector<TrackProfile> track;
    std::vector<PropPlacement> props;
    engine::Vector3 start;               // metres, where the bike's origin starts
    bool headingPlusX = true;            // the bike faces +x (else -x)
    std::vector<engine::Vector3> checkpoints;
    engine::Vector3 finish;
    std::string sky = "day";             // a sky name (LevelFile::skyNames)
    float waterHeight = -20;             // metres
    float threeStarSeconds = 60;         // target_time_for_3_stars of this level
    std::vector<SceneryPiece> scenery;
    LevelAtmosphere atmosphere;
};

} // namespace content
