#pragma once
// One bike model as its file describes it, checked: the tuning the controller
// and the physics take (BikeTuning), the looks, the rider and the engine sound.
#include "game/bike/BikeTuning.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <map>
#include <string>
#include <vector>

namespace content {

/// One drawn part of the bike: a named mesh in one of the bike's colours, in the bike's local space.
/// A "tube" runs from `from` to `to` with `radius`; a "profile" is `outline` (side-view points,
/// [z, y] metres) pulled `width` wide across the bike; the other meshes take `position` and `size`.
struct BikePart {
    std::string name;
    std::string mesh;         // BikeFile::meshNames()
    std::string colour;       // a key of BikeLooks::colours
    engine::Vector3 position; // metres
    engine::Vector3 size;     // metres (the mesh's scale)
    engine::Vector3 rotation; // Euler degrees
    engine::Vector3 from, to; // metres, a tube's two ends
    float radius = 0;         // metres, a tube's
    std::vector<engine::Vector2> outline; // metres, a profile's side view: (z forward, y up)
    float width = 0;          // metres, a profile's thickness across the bike
    bool mirrored = false;    // also drawn at -x (pairs: fork legs, footpegs, side panels)
    std::string attach = "body"; // BikeFile::mounts(): what it moves with (a mudguard with its wheel)
};

/// How the two wheels are drawn (their size is the wheel collider's radius).
struct WheelLooks {
    std::string style = "spokes"; // BikeFile::wheelStyles(): wire "spokes", "cast" arms, a solid "disc"
    int spokes = 12;              // spokes or arms
    float tyre = 0.07f;           // metres, the tyre's tube radius (knobbly off-road tyres are fatter)
    std::string rim = "metal";    // colour names
    std::string hub = "metal";
};

/// The fork from the front axle up to the handlebar, and the swing arm's colour.
struct ChassisLooks {
    float rake = 22;              // degrees the fork leans back from upright
    float forkLength = 0.75f;     // metres from the axle to the top clamp
    std::string fork = "metal";   // the stanchions (upper fork)
    std::string slider = "trim";  // the lower legs that move with the wheel
    std::string swingArm = "metal";
    std::string handlebar = "trim";
};

struct BikeLooks {
    std::map<std::string, engine::Color> colours; // "paint", "trim", "metal" and "tyre" and any others the parts name
    std::map<std::string, float> shine;           // colour name -> highlight strength 0..1 (0.2 unless named)
    std::vector<std::string> glow;                // colour names that light themselves (lamps, seams)
    std::vector<BikePart> parts;
    WheelLooks wheels;
    ChassisLooks chassis;
};

/// The rider of this bike, the same person riding, celebrating and thrown off as a ragdoll:
/// the colours of each and where the bike puts the hips, hands and feet (bike local, metres).
struct RiderSkin {
    engine::Color suit{0.15f, 0.35f, 0.8f, 1};   // leathers: torso, arms, legs
    engine::Color trim{0.95f, 0.95f, 0.95f, 1};  // gloves, boots, the stripe
    engine::Color helmet{0.08f, 0.08f, 0.1f, 1};
    engine::Color visor{0.6f, 0.8f, 0.95f, 1};
    engine::Vector3 seat{0, 0.3f, -0.2f};        // hips on the seat
    engine::Vector3 grip{0.3f, 0.55f, 0.55f};    // right hand on the bar (the left is at -x)
    engine::Vector3 peg{0.17f, -0.12f, -0.05f};  // right foot (the left is at -x)
    float lean = 20;                             // degrees the back leans forward from upright
};

/// The engine note of this bike: the synthesiser's character and RPM range for BikeAudio.
struct EngineSound {
    std::string timbre = "single"; // an engine timbre name: "single", "twin", "four", "twostroke"
    float idleRPM = 1200;          // BikeAudio.idle: the sound RPM with no throttle
    float maxRPM = 9000;           // the synthesiser's maximum RPM limit (BikeAudio.maxengine)
    float acceleration = 6000;     // BikeAudio.acceleration: sound RPM per second up or down
    std::string nitroClip = "Nitro"; // a sound longer than 2 s: its intro is all of it but the last 2 s
};

struct BikeData {
    static constexpr int kFormat = 1;
    static constexpr int kModels = 7; // bike indices 0..6

    std::string name;        // "Bike0"
    std::string title;       // what a player calls it ("trail bike"); empty: "bike <index + 1>"
    BikeTuning tuning;
    BikeLooks looks;
    RiderSkin rider;
    EngineSound sound;
};

} // namespace content
