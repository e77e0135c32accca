#pragma once
// "tube": a see-through tube the track runs through. While the rider is inside,
// the tube is drawn with the scene's transparent tube look; leaving, it gets
// its own back (SeeThroughTube). With `style` "tube" the trigger volume is the
// drawn tube itself; with "tube1" the volume is a child of the drawn tube.
// The object's origin is the centre of the tube's floor; it runs along x.
#include "content/props/PropSettings.h"
#include <string>

namespace engine {
class GameObject;
}

namespace content {

struct TubeProp {
    float length = 12;          // metres; 2 to 200
    float radius = 2.5f;        // metres; 1 to 10
    std::string style = "tube"; // "tube" or "tube1"
    static constexpr float kMinLength = 2, kMaxLength = 200, kMinRadius = 1, kMaxRadius = 10;

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<TubeProp>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
