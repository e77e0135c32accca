/*
 * Turns a tile's distance into a detail level, and that level into a grid size.
 */
#include "platform/render/WaterLod.h"

#include <algorithm>

namespace engine {

int waterDetailLevel(float distance) {
    if (distance > waterlod::kWaveFadeEnd) return waterlod::kFlat;
    if (distance > waterlod::kCoarsestFrom) return 2;
    if (distance > waterlod::kWaveFadeStart) return 1;
    return 0;
}

int waterLevelSegments(int fullSegments, int level) {
    if (level >= waterlod::kFlat) return 1;
    // Each level halves the grid, rounding down: 10 segments become 5, then 2, and never fewer
    // than 1.
    return std::max(1, fullSegments >> std::max(0, level));
}

} // namespace engine
