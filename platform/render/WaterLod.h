#pragma once
// How finely a water tile is drawn, by its distance from the camera: the full wave grid
// near by, coarser grids where the waves are fading, one flat quad
// where they have faded out. Waves come from world positions, so tiles of different
// grids still meet on the same surface.

namespace engine {

namespace waterlod {
constexpr float kWaveFadeStart = 45;  // metres from the camera where waves begin to flatten: cells twice as wide
constexpr float kCoarsestFrom = 60;   // metres: waves half faded, cells four times as wide
constexpr float kWaveFadeEnd = 75;    // metres: flat from here on, one quad per tile
constexpr int kFlat = 3;              // the level of a flat quad
} // namespace waterlod

/// Detail level of a tile whose nearest point is `distance` metres away: 0 full grid, 1 and 2 coarser, kFlat one quad.
int waterDetailLevel(float distance);
/// Grid segments per side at `level` for a tile whose full grid has `fullSegments` (at least 1).
int waterLevelSegments(int fullSegments, int level);

} // namespace engine
