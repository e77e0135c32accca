#pragma once
// Where the test track's pieces go. The track lies in the world x-y plane: the
// rider heads along +x from the start, the road surface is y = 0 between the
// ramps, and every piece spans the same width along z.
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <vector>

namespace content {

/// A ramp: a convex outline in the x-y plane (counter-clockwise, world metres), pulled across the track.
struct TestTrackRamp {
    std::vector<engine::Vector2> outline;
};

/// A ground slab: centre and full size, metres.
struct TestTrackSlab {
    engine::Vector3 centre;
    engine::Vector3 size;
};

struct TestTrackLayout {
    static constexpr float kWidth = 5.0f;        // metres of road along z
    static constexpr float kStartX = 6.0f;       // metres: where the rider spawns
    static constexpr float kFinishX = 300.0f;    // metres: the finish line
    static constexpr float kEndWallX = 360.0f;   // metres: the wall behind the run-out
    static constexpr float kSlabLength = 20.0f;  // metres per ground slab
    static constexpr float kSlabDepth = 2.0f;    // metres of ground below the surface

    /// Ground slabs from behind the start to the end wall, surface at y = 0.
    static std::vector<TestTrackSlab> slabs();
    /// Rollers, a table-top, a gap jump and a step, in order along x.
    static std::vector<TestTrackRamp> ramps();
    /// Height of the riding surface at x (the highest piece there), metres.
    static float surfaceHeight(float x);
};

} // namespace content
