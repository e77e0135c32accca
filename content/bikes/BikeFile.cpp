#include "content/bikes/BikeFile.h"

#include "content/data/DataReader.h"

#include <fstream>
#include <sstream>

namespace content {

namespace {
using json = nlohmann::json;

constexpr float kMaxPart = 5;         // metres from the bike's origin, or of one part's size
constexpr size_t kMaxGears = 12;
constexpr size_t kMaxParts = 200;

class BikeReader {
public:
    BikeReader(DataReader& reader, BikeData& bike) : r_(reader), bike_(bike) {}

    void read(const json& root) {
        r_.unknownKeys(root, "", {"format", "name", "controller", "body", "wheels", "looks", "rider"});
        const json* format = root.contains("format") ? &root["format"] : nullptr;
        if (!format) r_.refuse("/format", "the format version 1 (missing)");
        else if (!format->is_number_integer() || format->get<long long>() != BikeData::kFormat) r_.refuse("/format", "the format version 1", format);
        bike_.name = r_.text(root, "name", "", bike_.name);
        if (const json* c = r_.object(root, "controller", "", true)) readController(*c);
        if (const json* b = r_.object(root, "body", "", true)) readBody(*b);
        if (const json* w = r_.object(root, "wheels", "", true)) readWheels(*w);
        if (const json* l = r_.object(root, "looks", "", true)) readLooks(*l);
        if (const json* s = r_.object(root, "rider", "", false)) readRider(*s);
    }

private:
    // Every tuning number must be there: a default would ride like another bike.
    void need(const json& o, const char* key, const std::string& path, float min, float max, float& out) {
        if (auto v = r_.requiredNumber(o, key, path, min, max)) out = *v;
    }
    void needVector(const json& o, const char* key, const std::string& path, float limit, engine::Vector3& out) {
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
        if (!r_.refused() && t.MaxEngineRPM <= t.MinEngineRPM) {
            r_.refuse(p + "/MaxEngineRPM", "more than MinEngineRPM (" + std::to_string(int(t.MinEngineRPM)) + ")", &c["MaxEngineRPM"]);
        }
        need(c, "normalCoM", p, -2, 0, t.normalCoM);
        need(c, "groundedWeightFactor", p, 0, 100000, t.groundedWeightFactor);
        need(c, "inAirRotationSpeed", p, 0, 100000, t.inAirRotationSpeed);
        readGears(c, p);
    }

    void readGears(const json& c, const std::string& p) {
        const json* gears = r_.list(c, "GearRatio", p, true);
        if (!gears) return;
        if (gears->empty() || gears->size() > kMaxGears) {
            return r_.refuse(p + "/GearRatio", "from 1 to 12 ratios, first gear first", gears);
        }
        std::vector<float> ratios;
        for (size_t i = 0; i < gears->size(); ++i) {
            const json& g = (*gears)[i];
            if (!g.is_number() || g.get<double>() <= 0 || g.get<double>() > 1000) {
                return r_.refuse(DataReader::at(p + "/GearRatio", i), "a ratio above 0 and up to 1000", &g);
            }
            ratios.push_back(g.get<float>());
        }
        bike_.tuning.GearRatio = ratios;
    }

    void readBody(const json& b) {
        const std::string p = "/body";
        r_.unknownKeys(b, p, {"mass", "inertia", "chassisSize", "chassisCenter"});
        BikeTuning& t = bike_.tuning;
        need(b, "mass", p, 1, 100000, t.mass);
        needVector(b, "inertia", p, 100000, t.inertia);
        if (t.inertia.x <= 0 || t.inertia.y <= 0 || t.inertia.z <= 0) r_.refuse(p + "/inertia", "three moments above 0 kg m^2", &b["inertia"]);
        needVector(b, "chassisSize", p, kMaxPart, t.chassisSize);
        if (t.chassisSize.x <= 0 || t.chassisSize.y <= 0 || t.chassisSize.z <= 0) r_.refuse(p + "/chassisSize", "three sizes above 0 m", &b["chassisSize"]);
        needVector(b, "chassisCenter", p, kMaxPart, t.chassisCenter);
    }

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
        need(w, "frontZ", p, 0.05f, kMaxPart, t.frontZ);
        need(w, "rearZ", p, -kMaxPart, -0.05f, t.rearZ);
        need(w, "axleY", p, -kMaxPart, kMaxPart, t.axleY);
    }

    void readLooks(const json& l) {
        const std::string p = "/looks";
        r_.unknownKeys(l, p, {"colours", "parts"});
        if (const json* colours = r_.object(l, "colours", p, true)) {
            for (const auto& [name, value] : colours->items()) {
                if (auto c = r_.color(*colours, name.c_str(), p + "/colours")) bike_.looks.colours[name] = *c;
            }
            for (const char* needed : {"paint", "trim", "metal", "tyre"}) {
                if (!bike_.looks.colours.count(needed)) r_.refuse(p + "/colours/" + needed, "a colour (missing)");
            }
        }
        const json* parts = r_.list(l, "parts", p, true);
        if (!parts) return;
        if (parts->size() > kMaxParts) return r_.fault(p + "/parts", "at most 200 parts");
        for (size_t i = 0; i < parts->size(); ++i) readPart((*parts)[i], DataReader::at(p + "/parts", i));
    }

    void readPart(const json& part, const std::string& p) {
        if (!part.is_object()) return r_.fault(p, "an object", &part);
        r_.unknownKeys(part, p, {"name", "mesh", "colour", "position", "size", "rotation"});
        const size_t before = r_.faultCount();
        BikePart out;
        out.name = r_.text(part, "name", p, "Part");
        out.mesh = r_.choice(part, "mesh", p, BikeFile::meshNames(), "");
        if (!part.contains("mesh")) r_.fault(p + "/mesh", "a mesh name (missing)");
        out.colour = r_.text(part, "colour", p, "paint");
        if (!bike_.looks.colours.count(out.colour)) {
            r_.fault(p + "/colour", "a colour named in /looks/colours", part.contains("colour") ? &part["colour"] : nullptr);
        }
        out.position = r_.vector3(part, "position", p, kMaxPart, true).value_or(engine::Vector3::zero());
        out.size = r_.vector3(part, "size", p, kMaxPart, true).value_or(engine::Vector3::one());
        out.rotation = r_.vector3(part, "rotation", p, 360, false).value_or(engine::Vector3::zero());
        if (r_.faultCount() == before) bike_.looks.parts.push_back(std::move(out)); // a bad part is left out
    }

    void readRider(const json& s) {
        r_.unknownKeys(s, "/rider", {"suit", "helmet", "visor"});
        if (auto c = r_.color(s, "suit", "/rider")) bike_.rider.suit = *c;
        if (auto c = r_.color(s, "helmet", "/rider")) bike_.rider.helmet = *c;
        if (auto c = r_.color(s, "visor", "/rider")) bike_.rider.visor = *c;
    }

    DataReader& r_;
    BikeData& bike_;
};
} // namespace

const std::vector<std::string>& BikeFile::meshNames() {
    static const std::vector<std::string> names = {"box", "cylinder", "sphere", "capsule"};
    return names;
}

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
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, {file.string() + ": /: expected a readable bike file"}};
    std::ostringstream text;
    text << in.rdbuf();
    return read(text.str(), file.string());
}

} // namespace content
