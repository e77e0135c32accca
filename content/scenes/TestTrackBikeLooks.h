#pragma once
// What the stand-in bike looks like: a frame, tank, seat, fork and a blocky
// rider, and two tyres that follow the wheel colliders. Kept apart from the
// bike's physics so that render and physics headers never meet in one file.
namespace engine {
class GameObject;
}

namespace content {

class TestTrackWheelMesh;

struct TestTrackBikeLooks {
    /// The drawn wheels; their wheel and body handles are for the caller to set.
    struct Wheels {
        TestTrackWheelMesh* front = nullptr;
        TestTrackWheelMesh* rear = nullptr;
    };
    /// Adds the drawn parts under the bike's object.
    static Wheels add(engine::GameObject& bike);
};

} // namespace content
