#pragma once
// One bike model as its file describes it, checked: the tuning the controller
// and the physics take (BikeTuning) and the looks.
#include "game/bike/BikeTuning.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace content {

/// One drawn part of the bike: a named mesh in one of the bike's colours, in the bike's local space.
struct BikePart {
    std::string name;
    std::string mesh;        // BikeFile::meshNames()
    std::string colour;      // a key of BikeLooks::colours
    engine::Vector3 position; // metres
    engine::Vector3 size;     // metres (the mesh's scale)
    engine::Vector3 rotation; // Euler degrees
};

struct BikeLooks {
    std::map<std::string, engine::Color> colours; // "paint", "trim", "metal", "tyre" and any others the parts name
    std::vector<BikePart> parts;
};

/// The rider sitting on the bike: the colours of the suit, the helmet and the visor.
struct RiderSkin {
    engine::Color suit{0.15f, 0.35f, 0.8f, 1};
    engine::Color helmet{0.08f, 0.08f, 0.1f, 1};
    engine::Color visor{0.6f, 0.8f, 0.95f, 1};
};

struct BikeData {
    static constexpr int kFormat = 1;
    static constexpr int kModels = 7; // bike indices 0..6

    std::string name;        // "Bike0"
    BikeTuning tuning;
    BikeLooks looks;
    RiderSkin rider;
};

} // namespace content
