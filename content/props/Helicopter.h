#pragma once
// "helicopter": a helicopter hovering over a platform. When the bike's rear
// wheel rolls off the pick-up volume onto the deck, the volume turns into solid
// ground and the helicopter's take-away animation lifts the platform away:
//   Helicopter (animator, take-away) -> Platform (deck) -> Pickup (trigger "heliTakeAway")
// The object's origin is the deck's top centre.
#include "content/props/PropSettings.h"

namespace engine {
class GameObject;
}

namespace content {

struct Helicopter {
    float deckLength = 6;  // metres; 3 to 20
    float lift = 12;       // metres the take-away rises; 1 to 100
    float seconds = 6;     // of the take-away; 1 to 60

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<Helicopter>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
