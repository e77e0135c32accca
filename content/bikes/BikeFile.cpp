/*
 * Turns the JSON text of a bike into checked BikeData, or into messages saying why it could not.
 * BikeFile::read parses the text and hands the root to a BikeReader, which walks the sections in a
 * fixed order and writes straight into the bike. Problems have two weights, both kept by one
 * shared DataReader: a refusal withholds the whole bike, while a plain fault adds a message and
 * costs only the detail it concerns. Missing tuning numbers and rider colours refuse; a bad title
 * or drawn part does not. Looks rely on values stored by the wheels section, so the order of the
 * calls matters.
 */
#include "content/bikes/BikeFile.h"

#include "content/data/DataReader.h"
#include "platform/audio/SoundBank.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace content {

namespace {
using json = nlohmann::json;

constexpr float kMaxPart = 5;         // metres from the bike's origin, or of one part's size
// The messages in readGears, readLooks, readOutline and readNitroClip spell these limits out as
// plain text, so a changed value here needs its wording changed there too.
constexpr size_t kMaxGears = 12;
constexpr size_t kMaxParts = 200;
constexpr size_t kMaxOutline = 64;    // points of one profile
constexpr float kNitroLoopSeconds = 2; // the nitro sound's intro is all of it but this much
constexpr size_t kMaxTitle = 14;       // characters: the garage's caption holds this many at its size

// Letters, digits, spaces and hyphens, starting with a letter: it is shown as it stands.
bool plainTitle(const std::string& t) {
    // The empty test must come first, since front() on an empty string is undefined. The cast
    // matters as well: isalpha accepts only values an unsigned char can hold (or EOF), and a plain
    // char may be negative. "Trail 250-X" passes with 11 characters, while "2Stroke" fails on its
    // first.
    if (t.empty() || t.size() > kMaxTitle || !std::isalpha(static_cast<unsigned char>(t.front()))) return false;
    return std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isalnum(c) || c == ' ' || c == '-'; });
}

// Walks one parsed file and fills one BikeData. A method carries on after a bad value wherever it
// can, so a single read reports as many problems as possible; the half-filled bike this may leave
// behind is dropped by BikeFile::read once anything has been refused.
class BikeReader {
public:
    BikeReader(DataReader& reader, BikeData& bike) : r_(reader), bike_(bike) {}

    // Wheels must be read before looks, because the tyre's thickness is limited by the wheel
    // radius. A wrong format or a missing section does not stop the walk: the remaining sections
    // are still checked and their messages collected.
    void read(const json& root) {
        r_.unknownKeys(root, "", {"format", "name", "title", "controller", "body", "wheels", "looks", "rider", "sound"});
        // Asking contains first is needed: operator[] on a const json object is undefined for a
        // key that is not there. The same pattern guards the other optional lookups in this class.
        const json* format = root.contains("format") ? &root["format"] : nullptr;
        // The integer test comes before get, which would throw on a string. It also means that 1.0
        // is refused, since the parser stores it as a floating-point number.
        if (!format) r_.refuse("/format", "the format version 1 (missing)");
        else if (!format->is_number_integer() || format->get<long long>() != BikeData::kFormat) r_.refuse("/format", "the format version 1", format);
        bike_.name = r_.text(root, "name", "", bike_.name);
        readTitle(root);
        if (const json* c = r_.object(root, "controller", "", true)) readController(*c);
        if (const json* b = r_.object(root, "body", "", true)) readBody(*b);
        if (const json* w = r_.object(root, "wheels", "", true)) readWheels(*w);
        if (const json* l = r_.object(root, "looks", "", true)) readLooks(*l);
        // The ragdoll and the celebrating rider wear this bike's skin: a bike without one has no rider.
        if (const json* s = r_.object(root, "rider", "", true)) readRider(*s);
        if (const json* s = r_.object(root, "sound", "", true)) readSound(*s);
    }

private:
    // Optional and only shown: a bad one is named and the bike keeps riding, shown by its number.
    void readTitle(const json& root) {
        if (!root.contains("title")) return;
        const json& v = root["title"];
        if (v.is_string() && plainTitle(v.get<std::string>())) bike_.title = v.get<std::string>();
        else {
            r_.fault("/title", "a name of 1 to " + std::to_string(kMaxTitle) +
                                   " letters, digits, spaces or hyphens, starting with a letter", &v);
        }
    }

    // Every tuning number must be there: a default would ride like another bike.
    void need(const json& o, const char* key, const std::string& path, float min, float max, float& out) {
        // Without a value, out keeps the default it had. Code that goes on to compare two such
        // numbers has to ask refused() first, or it may be judging a default.
        if (auto v = r_.requiredNumber(o, key, path, min, max)) out = *v;
    }
    void needVector(const json& o, const char* key, const std::string& path, float limit, engine::Vector3& out) {
        // vector3 also serves drawn parts, where a bad value costs only the part. For tuning the
        // whole bike has to go, so the refusal is marked here.
        if (auto v = r_.vector3(o, key, path, limit, true)) out = *v; else r_.markRefused();
    }

    void readController(const json& c) {
        const std::string p = "/controller";
        r_.unknownKeys(c, p, {"EngineTorque", "frontBrakePower", "airRes", "MaxEngineRPM", "EngineRedline", "MinEngineRPM",
                              "GearRatio", "normalCoM", "groundedWeightFactor", "inAirRotationSpeed"});
        BikeTuning& t = bike_.tuning;
        need(c, "EngineTorque", p, 0.01f, 10000, t.EngineTorque);
        need(c, "frontBrakePower", p, 0.01f, 10000, t.frontBrakePower);
        need(c, "airRes", p, 0, 100, t.airRes);
        need(c, "MinEngineRPM", p, 1, 30000, t.MinEngineRPM);
        need(c, "MaxEngineRPM", p, 1, 30000, t.MaxEngineRPM);
        need(c, "EngineRedline", p, 1, 30000, t.EngineRedline);
        // Compared only while nothing is refused: a limit that failed above still holds its
        // default, and a message about that would mislead. The flag covers the whole file, so an
        // earlier refusal elsewhere also puts this test off until the next read. Equal values fail
        // too: 1500 and 1500 leave no range between them.
        if (!r_.refused() && t.MaxEngineRPM <= t.MinEngineRPM) {
            r_.refuse(p + "/MaxEngineRPM", "more than MinEngineRPM (" + std::to_string(int(t.MinEngineRPM)) + ")", &c["MaxEngineRPM"]);
        }
        need(c, "normalCoM", p, -2, 0, t.normalCoM);
        need(c, "groundedWeightFactor", p, 0, 100000, t.groundedWeightFactor);
        need(c, "inAirRotationSpeed", p, 0, 100000, t.inAirRotationSpeed);
        readGears(c, p);
    }

    // Checks the whole list before storing it: the ratios gather in a local vector, and the first
    // bad one ends the method with the tuning untouched. Unlike most checks here it therefore
    // names one bad gear at a time. The order is kept as written, so the first entry is first
    // gear.
    void readGears(const json& c, const std::string& p) {
        const json* gears = r_.list(c, "GearRatio", p, true);
        if (!gears) return;
        if (gears->empty() || gears->size() > kMaxGears) {
            return r_.refuse(p + "/GearRatio", "from 1 to 12 ratios, first gear first", gears);
        }
        std::vector<float> ratios;
        for (size_t i = 0; i < gears->size(); ++i) {
            const json& g = (*gears)[i];
            // is_number has to come first, as get throws on any other type. Zero is refused along
            // with negative ratios, while 1000 itself is still accepted.
            if (!g.is_number() || g.get<double>() <= 0 || g.get<double>() > 1000) {
                return r_.refuse(DataReader::at(p + "/GearRatio", i), "a ratio above 0 and up to 1000", &g);
            }
            ratios.push_back(g.get<float>());
        }
        bike_.tuning.GearRatio = ratios;
    }

    void readBody(const json& b) {
        const std::string p = "/body";
        r_.unknownKeys(b, p, {"mass", "inertia", "maxAngularVelocity", "chassisSize", "chassisCenter"});
        BikeTuning& t = bike_.tuning;
        need(b, "mass", p, 1, 100000, t.mass);
        need(b, "maxAngularVelocity", p, 1, 50, t.maxAngularVelocity);
        needVector(b, "inertia", p, 100000, t.inertia);
        // needVector is given only an upper limit, so zero and negative components are left to
        // this test: inertia of 12, 0 and 30 is refused for its y. The chassis size below needs
        // the same test, but chassisCenter is a position and may be negative.
        if (t.inertia.x <= 0 || t.inertia.y <= 0 || t.inertia.z <= 0) r_.refuse(p + "/inertia", "three moments above 0 kg m^2", &b["inertia"]);
        needVector(b, "chassisSize", p, kMaxPart, t.chassisSize);
        if (t.chassisSize.x <= 0 || t.chassisSize.y <= 0 || t.chassisSize.z <= 0) r_.refuse(p + "/chassisSize", "three sizes above 0 m", &b["chassisSize"]);
        needVector(b, "chassisCenter", p, kMaxPart, t.chassisCenter);
    }

    // Reads one friction curve of the wheels, for the forward or the sideways direction. Its path
    // is built from the key, so a message reads like /wheels/forwardFriction/stiffness and tells
    // the two curves apart.
    void readCurve(const json& w, const char* key, const std::string& p, engine::WheelFrictionCurve& out) {
        const json* c = r_.object(w, key, p, true);
        if (!c) return;
        const std::string at = DataReader::at(p, key);
        r_.unknownKeys(*c, at, {"extremumSlip", "extremumValue", "asymptoteSlip", "asymptoteValue", "stiffness"});
        need(*c, "extremumSlip", at, 0.001f, 10, out.extremumSlip);
        need(*c, "extremumValue", at, 0, 10, out.extremumValue);
        need(*c, "asymptoteSlip", at, 0.001f, 10, out.asymptoteSlip);
        need(*c, "asymptoteValue", at, 0, 10, out.asymptoteValue);
        need(*c, "stiffness", at, 0, 10, out.stiffness);
        // Grip peaks at the extremum and settles at the asymptote, which must therefore lie at a
        // greater slip. With both at 0.4 there would be no stretch between the two points. As with
        // the engine limits, the test waits until nothing has been refused.
        if (!r_.refused() && out.asymptoteSlip <= out.extremumSlip) {
            r_.refuse(at + "/asymptoteSlip", "more than extremumSlip", &(*c)["asymptoteSlip"]);
        }
    }

    void readWheels(const json& w) {
        const std::string p = "/wheels";
        r_.unknownKeys(w, p, {"radius", "mass", "suspensionDistance", "spring", "damper", "targetPosition", "forwardFriction",
                              "sidewaysFriction", "frontZ", "rearZ", "axleY"});
        BikeTuning& t = bike_.tuning;
        need(w, "radius", p, 0.05f, 2, t.wheelRadius);
        need(w, "mass", p, 0.1f, 1000, t.wheelMass);
        need(w, "suspensionDistance", p, 0.01f, 2, t.suspensionDistance);
        need(w, "spring", p, 1, 1000000, t.spring.spring);
        need(w, "damper", p, 0, 1000000, t.spring.damper);
        need(w, "targetPosition", p, 0, 1, t.spring.targetPosition);
        readCurve(w, "forwardFriction", p, t.forwardFriction);
        readCurve(w, "sidewaysFriction", p, t.sidewaysFriction);
        // The two ranges keep the front axle ahead of the bike's origin and the rear one behind
        // it. Even at their closest, 0.05 and -0.05, the axles are 0.1 m apart, so the wheelbase
        // cannot be zero or reversed.
        need(w, "frontZ", p, 0.05f, kMaxPart, t.frontZ);
        need(w, "rearZ", p, -kMaxPart, -0.05f, t.rearZ);
        need(w, "axleY", p, -kMaxPart, kMaxPart, t.axleY);
    }

    // The colour table comes first because everything after it looks names up there: shine, glow,
    // wheels, chassis and parts. Of the sections read here only colours and parts are required;
    // the others keep the defaults of BikeLooks when absent.
    void readLooks(const json& l) {
        const std::string p = "/looks";
        r_.unknownKeys(l, p, {"colours", "shine", "glow", "wheels", "chassis", "parts"});
        BikeLooks& looks = bike_.looks;
        if (const json* colours = r_.object(l, "colours", p, true)) {
            for (const auto& [name, value] : colours->items()) {
                if (auto c = r_.color(*colours, name.c_str(), p + "/colours")) looks.colours[name] = *c;
            }
            // A needed colour that was written badly also ends up here, since only good ones are
            // stored above; it then refuses the bike. Any other bad colour costs just the details
            // that use it. The name "paint" must exist because a part that names no colour is
            // given it.
            for (const char* needed : {"paint", "trim", "metal", "tyre"}) {
                if (!looks.colours.count(needed)) r_.refuse(p + "/colours/" + needed, "a colour (missing)");
            }
        }
        if (const json* shine = r_.object(l, "shine", p, false)) {
            for (const auto& [name, value] : shine->items()) {
                // A colour already refused above is not named twice.
                if (!looks.colours.count(name)) {
                    if (!r_.refused()) r_.fault(p + "/shine/" + name, "a colour named in /looks/colours");
                } else looks.shine[name] = r_.number(*shine, name.c_str(), p + "/shine", 0, 1, 0.2f);
            }
        }
        // A bad entry is reported and skipped, and the good ones after it still count. The string
        // test protects the get behind it, which throws on other types.
        if (const json* glow = r_.list(l, "glow", p, false)) {
            for (size_t i = 0; i < glow->size(); ++i) {
                const json& name = (*glow)[i];
                if (!name.is_string() || !looks.colours.count(name.get<std::string>())) {
                    r_.fault(DataReader::at(p + "/glow", i), "a colour named in /looks/colours", &name);
                } else {
                    looks.glow.push_back(name.get<std::string>());
                }
            }
        }
        if (const json* w = r_.object(l, "wheels", p, false)) readWheelLooks(*w, p + "/wheels");
        if (const json* c = r_.object(l, "chassis", p, false)) readChassis(*c, p + "/chassis");
        const json* parts = r_.list(l, "parts", p, true);
        if (!parts) return;
        // 200 parts are accepted. With 201 none is read at all, rather than the first 200, but the
        // bike still rides because this is a fault and not a refusal.
        if (parts->size() > kMaxParts) return r_.fault(p + "/parts", "at most 200 parts");
        for (size_t i = 0; i < parts->size(); ++i) readPart((*parts)[i], DataReader::at(p + "/parts", i));
    }

    // Gives the colour named under key, or fallback when that name is not in the table. The
    // fallback also stands in for an absent key and is then looked up like a written name; in that
    // case there is no value to show, so the message is given a null pointer.
    std::string colourName(const json& o, const char* key, const std::string& p, const std::string& fallback) {
        const std::string name = r_.text(o, key, p, fallback);
        if (bike_.looks.colours.count(name)) return name;
        r_.fault(DataReader::at(p, key), "a colour named in /looks/colours", o.contains(key) ? &o[key] : nullptr);
        return fallback;
    }

    void readWheelLooks(const json& w, const std::string& p) {
        // Needs the wheel radius from readWheels for the tyre's upper bound: a radius of 0.3 m
        // allows a tyre up to 0.15 m. The smallest accepted radius, 0.05 m, still gives 0.025 m,
        // above the lower bound of 0.02, so the range is never empty.
        r_.unknownKeys(w, p, {"style", "spokes", "tyre", "rim", "hub"});
        WheelLooks& out = bike_.looks.wheels;
        out.style = r_.choice(w, "style", p, BikeFile::wheelStyles(), out.style);
        out.spokes = r_.integer(w, "spokes", p, 2, 48, out.spokes);
        // A tyre fatter than half the wheel would leave no rim to see turning.
        out.tyre = r_.number(w, "tyre", p, 0.02f, bike_.tuning.wheelRadius * 0.5f, out.tyre);
        out.rim = colourName(w, "rim", p, out.rim);
        out.hub = colourName(w, "hub", p, out.hub);
    }

    void readChassis(const json& c, const std::string& p) {
        r_.unknownKeys(c, p, {"rake", "forkLength", "fork", "slider", "swingArm", "handlebar"});
        ChassisLooks& out = bike_.looks.chassis;
        // Each current value is passed as its own fallback, so the defaults of ChassisLooks live
        // in one place, the struct itself.
        out.rake = r_.number(c, "rake", p, 0, 60, out.rake);
        out.forkLength = r_.number(c, "forkLength", p, 0.2f, 2, out.forkLength);
        out.fork = colourName(c, "fork", p, out.fork);
        out.slider = colourName(c, "slider", p, out.slider);
        out.swingArm = colourName(c, "swingArm", p, out.swingArm);
        out.handlebar = colourName(c, "handlebar", p, out.handlebar);
    }

    void readPart(const json& part, const std::string& p) {
        if (!part.is_object()) return r_.fault(p, "an object", &part);
        r_.unknownKeys(part, p, {"name", "mesh", "colour", "position", "size", "rotation", "from", "to", "radius",
                                 "outline", "width", "mirror", "attach"});
        // Counted after unknownKeys, so a stray key is reported without costing the part. Any
        // fault from here to the end of the method raises the count and keeps the part out of the
        // looks.
        const size_t before = r_.faultCount();
        BikePart out;
        out.name = r_.text(part, "name", p, "Part");
        // The empty fallback marks a mesh that is missing or unknown, and the shape branches below
        // skip such a part.
        out.mesh = r_.choice(part, "mesh", p, BikeFile::meshNames(), "");
        if (!part.contains("mesh")) r_.fault(p + "/mesh", "a mesh name (missing)");
        out.colour = r_.text(part, "colour", p, "paint");
        if (!bike_.looks.colours.count(out.colour)) {
            r_.fault(p + "/colour", "a colour named in /looks/colours", part.contains("colour") ? &part["colour"] : nullptr);
        }
        out.mirrored = r_.boolean(part, "mirror", p, false);
        out.attach = r_.choice(part, "attach", p, BikeFile::mounts(), out.attach);
        out.rotation = r_.vector3(part, "rotation", p, 360, false).value_or(engine::Vector3::zero());
        // Each shape has its own keys: a tube runs between two points, a profile has an outline
        // and a width with an optional position, and the rest need a position and a size.
        if (out.mesh.empty()) {
            // No shape to read the rest by: the mesh's own message says why.
        } else if (out.mesh == "tube") {
            out.from = r_.vector3(part, "from", p, kMaxPart, true).value_or(engine::Vector3::zero());
            out.to = r_.vector3(part, "to", p, kMaxPart, true).value_or(engine::Vector3::zero());
            out.radius = partNumber(part, "radius", p, 0.003f, 1);
        } else if (out.mesh == "profile") {
            out.position = r_.vector3(part, "position", p, kMaxPart, false).value_or(engine::Vector3::zero());
            out.width = partNumber(part, "width", p, 0.005f, 2);
            readOutline(part, p, out.outline);
        } else {
            out.position = r_.vector3(part, "position", p, kMaxPart, true).value_or(engine::Vector3::zero());
            out.size = r_.vector3(part, "size", p, kMaxPart, true).value_or(engine::Vector3::one());
        }
        if (r_.faultCount() == before) bike_.looks.parts.push_back(std::move(out)); // a bad part is left out
    }

    // A number a part needs: its absence leaves the part out, it does not refuse the bike.
    float partNumber(const json& part, const char* key, const std::string& p, float min, float max) {
        // The returned min is a placeholder in both failing cases, as the fault keeps the part
        // from being stored.
        if (part.contains(key)) return r_.number(part, key, p, min, max, min);
        char expected[64];
        // For a tube's radius this gives "a number from 0.003 to 1 (missing)", well within the
        // buffer; snprintf would cut a longer text instead of overrunning it.
        std::snprintf(expected, sizeof expected, "a number from %g to %g (missing)", min, max);
        r_.fault(DataReader::at(p, key), expected);
        return min;
    }

    void readOutline(const json& part, const std::string& p, std::vector<engine::Vector2>& out) {
        const json* points = r_.list(part, "outline", p, true);
        if (!points) return;
        // Three points are the fewest that enclose an area.
        if (points->size() < 3 || points->size() > kMaxOutline) {
            return r_.fault(p + "/outline", "from 3 to 64 side-view points [z, y]", points);
        }
        for (size_t i = 0; i < points->size(); ++i) {
            // A point that cannot be read is skipped here, which would change the shape; its fault
            // makes readPart drop the whole part, so a shortened outline is not drawn.
            if (auto v = r_.vector2((*points)[i], DataReader::at(p + "/outline", i), kMaxPart)) out.push_back(*v);
        }
    }

    void readRider(const json& s) {
        const std::string p = "/rider";
        r_.unknownKeys(s, p, {"suit", "trim", "helmet", "visor", "seat", "grip", "peg", "lean"});
        RiderSkin& rider = bike_.rider;
        // The skin is what tells one bike's rider from another's: every colour is needed.
        for (auto [key, colour] : {std::pair{"suit", &rider.suit}, std::pair{"trim", &rider.trim},
                                   std::pair{"helmet", &rider.helmet}, std::pair{"visor", &rider.visor}}) {
            // color is also used for the looks, where a bad value need not refuse the bike, so the
            // refusal is marked here separately.
            if (!s.contains(key)) r_.refuse(DataReader::at(p, key), "a colour of the rider's skin (missing)");
            else if (auto c = r_.color(s, key, p)) *colour = *c;
            else r_.markRefused();
        }
        // The riding position is optional, unlike the colours: whatever is not given stays as
        // RiderSkin has it.
        rider.seat = r_.vector3(s, "seat", p, 2, false).value_or(rider.seat);
        rider.grip = r_.vector3(s, "grip", p, 2, false).value_or(rider.grip);
        rider.peg = r_.vector3(s, "peg", p, 2, false).value_or(rider.peg);
        rider.lean = r_.number(s, "lean", p, -30, 80, rider.lean);
    }

    void readSound(const json& s) {
        const std::string p = "/sound";
        r_.unknownKeys(s, p, {"timbre", "idleRPM", "maxRPM", "acceleration", "nitroClip"});
        EngineSound& sound = bike_.sound;
        sound.timbre = r_.choice(s, "timbre", p, BikeFile::timbreNames(), sound.timbre);
        need(s, "idleRPM", p, 0, 30000, sound.idleRPM);
        // BikeAudio divides by this limit: zero would make the engine note's pitch NaN.
        need(s, "maxRPM", p, 1000, 30000, sound.maxRPM);
        // Strictly more, so idle and limit may not be equal. With idleRPM 1200 and maxRPM 1100 the
        // message names 1200; the cast drops any fraction.
        if (!r_.refused() && sound.maxRPM <= sound.idleRPM) {
            r_.refuse(p + "/maxRPM", "more than idleRPM (" + std::to_string(int(sound.idleRPM)) + ")", &s["maxRPM"]);
        }
        need(s, "acceleration", p, 1, 100000, sound.acceleration);
        readNitroClip(s, p);
    }

    // Checks the name before fetching the clip, then the clip's length. The last 2 s are the part
    // that loops, so a 5 s sound has a 3 s intro, and one of exactly 2 s is refused because no
    // intro would be left.
    void readNitroClip(const json& s, const std::string& p) {
        const std::string at = p + "/nitroClip";
        if (!s.contains("nitroClip")) return r_.refuse(at, "the name of a sound longer than 2 s (missing)");
        const json& v = s["nitroClip"];
        const std::vector<std::string> known = engine::SoundBank::names();
        if (!v.is_string() || std::find(known.begin(), known.end(), v.get<std::string>()) == known.end()) {
            return r_.refuse(at, "the name of a sound of the game's sound bank", &v);
        }
        const engine::AudioClipPtr clip = engine::SoundBank::clip(v.get<std::string>());
        if (!clip || clip->length() <= kNitroLoopSeconds) {
            // A clip that could not be had is reported as 0.00 s. The finished text stays under
            // the 96 characters for any ordinary length.
            char expected[96];
            std::snprintf(expected, sizeof expected, "a sound longer than 2 s (its intro is all but the last 2 s), not %.2f s",
                          clip ? clip->length() : 0.0f);
            return r_.refuse(at, expected, &v);
        }
        bike_.sound.nitroClip = v.get<std::string>();
    }

    // Both are borrowed from BikeFile::read, whose locals outlive the BikeReader it creates for a
    // single statement.
    DataReader& r_;
    BikeData& bike_;
};
} // namespace

const std::vector<std::string>& BikeFile::meshNames() {
    // A name added here is offered to files at once. Unless readPart gets a branch for it, it is
    // read like a box, by position and size.
    static const std::vector<std::string> names = {"box", "cylinder", "sphere", "capsule", "tube", "profile"};
    return names;
}

const std::vector<std::string>& BikeFile::mounts() {
    static const std::vector<std::string> names = {"body", "fork", "swingArm"};
    return names;
}

const std::vector<std::string>& BikeFile::wheelStyles() {
    static const std::vector<std::string> names = {"spokes", "cast", "disc"};
    return names;
}

const std::vector<std::string>& BikeFile::timbreNames() {
    // Built once from the synthesiser's own names, counting its enum from 0. BikeLife::voiceOf
    // compares against the same names, so a timbre chosen from this list finds its enum value
    // again.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (int i = 0; i < engine::kEngineTimbreCount; ++i) {
            out.emplace_back(engine::EngineToneGenerator::name(static_cast<engine::EngineTimbre>(i)));
        }
        return out;
    }();
    return names;
}

// The bike stays empty when the text does not parse or when anything was refused. Messages are
// returned in every case, so a usable bike can come with some; callers must test bike, not whether
// messages is empty.
BikeReadResult BikeFile::read(const std::string& text, const std::string& file) {
    DataReader reader(file);
    json root;
    BikeReadResult result;
    if (reader.parse(text, root)) {
        BikeData bike;
        BikeReader(reader, bike).read(root);
        if (!reader.refused()) result.bike = std::move(bike);
    }
    result.messages = reader.messages();
    return result;
}

BikeReadResult BikeFile::readFile(const std::filesystem::path& file) {
    // Binary mode hands the bytes to the parser unchanged on every platform. A file that cannot be
    // opened yields one message with file, path and expectation, and an empty file reaches read as
    // an empty string.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, {file.string() + ": /: expected a readable bike file"}};
    std::ostringstream text;
    text << in.rdbuf();
    return read(text.str(), file.string());
}

} // namespace content
