#pragma once
// Loose level pieces (tag "Breakable") that the bike knocks away: the piece
// falls under physics and is removed a little later. A piece that already has a
// body keeps its mass and gets no push, but is still removed.
#include "platform/math/Vector3.h"

namespace engine {
class GameObject;
}

class Breakable {
public:
    static constexpr const char* kTag = "Breakable";
    static constexpr float kMass = 1000;          // kg of the body a loose piece gets
    static constexpr float kRemoveSeconds = 2;    // from the rule that caught it

    /// Gives the piece a body if it has none (pushed by `impulse`, N s, when that is not zero)
    /// and asks for its removal kRemoveSeconds later.
    static void knockLoose(engine::GameObject& piece, const engine::Vector3& impulse = engine::Vector3::zero());
};
