#pragma once
// "breakable": a stack of loose pieces (tag "Breakable") that the bike knocks
// away: they fall under physics and are gone 2 s later. Loose pieces are
// triggers, so the bike rides through them; solid ones stop a front wheel that
// drives into them. The object's origin is the foot of the stack.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct BreakablePieces {
    int count = 3;        // pieces stacked; 1 to 12
    float size = 0.6f;    // metres of each cube; 0.2 to 3
    bool solid = false;   // solid pieces instead of triggers
    static constexpr int kMaxCount = 12;
    static constexpr float kMinSize = 0.2f, kMaxSize = 3;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<BreakablePieces>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
