#pragma once
// "timedMarker": a sign that removes itself `removeAfter` seconds after the
// level starts (Destroyer), or hides itself `hideAfter` seconds after each time
// it is shown (DisableGameObj). The object's origin is the sign's foot.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct TimedMarker {
    float removeAfter = 0; // seconds, 0: never; 0 to 3600
    float hideAfter = 0;   // seconds, 0: never; 0 to 3600

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<TimedMarker>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
