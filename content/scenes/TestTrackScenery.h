#pragma once
// The test track's world: sky, sun, fog, the ground slabs and ramps, the
// finish gate, the end wall and a backdrop of blocks. One box mesh is shared
// by every block and a handful of materials by everything, so the renderer
// draws the lot in a few instanced batches. The pieces a bike can hit come
// back as TestTrackSolids for TestTrackColliders to make solid; render and
// physics headers never meet in one file.
#include "platform/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

/// A drawn piece that needs a collider: a unit box scaled by its object when `hull` is empty,
/// else the convex hull of those points (the object's local space, metres).
struct TestTrackSolid {
    engine::GameObject* object = nullptr;
    std::vector<engine::Vector3> hull;
    std::vector<uint32_t> indices;
};

struct TestTrackScenery {
    /// Sky, fog, ambient light and the sun.
    static void setLooks();
    /// Every static piece of the track and its surroundings; returns the ones to make solid.
    static std::vector<TestTrackSolid> build();
};

} // namespace content
