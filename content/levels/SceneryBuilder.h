#pragma once
// The backdrop of a level: each entry of its "scenery" list becomes one child
// of the level's "Scenery" object, drawn as one mesh in vertex colours (plus
// one glowing mesh for lit windows and lamps), so a valley of trees costs a
// draw or two. Nothing here collides: the backdrop never changes a ride.
// The kinds and their defaults are in content/levels/README.md.
#include "content/levels/LevelData.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

/// A kind's defaults, used where an entry leaves a field out.
struct SceneryKind {
    const char* name;
    float distance;       // metres behind the track
    float spread;         // metres of depth
    float height;         // metres
    int count;            // objects (hills: bumps over the stretch)
    engine::Color colour;
    bool objects;         // true: `count` separate things; false: one surface (hills, ground)
};

class SceneryBuilder {
public:
    /// Every kind a level may name, in README order.
    static const std::vector<SceneryKind>& kinds();
    /// The kind of that name, or nullptr.
    static const SceneryKind* find(const std::string& name);
    /// Adds the level's "Scenery" child with one object per piece.
    static void build(engine::GameObject& levelRoot, const LevelData& level);

    static constexpr const char* kScenery = "Scenery";
    /// Metres behind the track a piece must stay: nearer it would stand on the riding surface.
    static constexpr float kMinDistance = 5;
    static constexpr float kMaxDistance = 1500;
};

} // namespace content
