#pragma once
// "explosiveCrate": a crate (tag "TNT") the rider sets off by touching it; 1.5 s
// later it goes with a blast: a flash of light, debris from a seeded stream,
// the "Explosion" sound, all gone again 2 s later. The object's origin is the
// crate's foot.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct ExplosiveCrate {
    float size = 1;         // metres of the cube; 0.3 to 4
    static constexpr float kMinSize = 0.3f, kMaxSize = 4;
    static constexpr float kBlastSeconds = 2; // the blast's life

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<ExplosiveCrate>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
