#pragma once
// The test track's physics side: colliders for the pieces the scenery drew,
// and the finish line's trigger.
#include "content/scenes/TestTrackScenery.h"

namespace content {

class TestTrackHud;
class TestTrackRider;

struct TestTrackColliders {
    /// Makes every piece solid: a box collider, or a convex hull when the piece has one.
    static void addSolids(const std::vector<TestTrackSolid>& solids);
    /// The trigger across the road at the finish line, reporting to `rider` and `hud`.
    static void addFinishLine(TestTrackRider* rider, TestTrackHud* hud);
};

} // namespace content
