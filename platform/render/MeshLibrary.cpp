/*
 * Turns JSON descriptions of shapes into shared meshes. build() first looks for a mesh added by
 * name; otherwise complete() checks the description and fills its gaps from the shape's defaults,
 * and the settings dumped as text become the key under which the finished mesh is kept. Only on a
 * miss does the shape's own builder run, checking ranges before it calls MeshBuilder. One
 * process-wide store holds the meshes and what describe() answers for them. Errors travel as text,
 * where an empty string means success.
 */
#include "platform/render/MeshLibrary.h"

#include "platform/render/MeshBuilder.h"

#include <cmath>
#include <functional>
#include <map>

namespace engine {

namespace {

using nlohmann::json;
using Build = std::function<MeshData(const json& settings, std::string& error)>;

// One row of the shape table. The JSON type of a default decides what complete() accepts for that
// setting: 24 takes whole numbers alone, 0.5 takes any number, true takes a boolean and a list
// takes a list. Builders therefore read settings without testing their types again, except inside
// lists.
struct Shape {
    json defaults; // every setting with its default; a description may set only these
    Build build;
};

float number(const json& s, const char* key) { return s[key].get<float>(); }

/// Fails with a message unless every named setting is a positive number.
bool positive(const json& s, std::initializer_list<const char*> keys, std::string& error) {
    for (const char* key : keys) {
        const float v = number(s, key);
        // The negated test also rejects NaN, and isfinite() rejects infinity.
        if (!(v > 0) || !std::isfinite(v)) {
            error = std::string(key) + " must be a positive number of metres, not " + s[key].dump();
            return false;
        }
    }
    return true;
}

// Reads [x, y] pairs into `out`. complete() has only established that the setting is a list, so
// its entries are checked here; on failure `out` may hold the points read so far.
bool points(const json& s, const char* key, size_t least, std::vector<Vector2>& out, std::string& error) {
    out.clear();
    for (const json& p : s[key]) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
            error = std::string(key) + " must be a list of [x, y] points, not " + s[key].dump();
            return false;
        }
        out.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    if (out.size() < least) {
        error = std::string(key) + " needs at least " + std::to_string(least) + " points";
        return false;
    }
    return true;
}

const std::map<std::string, Shape>& shapeTable() {
    static const std::map<std::string, Shape> table = {
        {"box", {{{"size", {1.0, 1.0, 1.0}}}, [](const json& s, std::string& error) {
             const json& v = s["size"];
             // The length is tested first so that the element reads stay in range, and the types
             // before get<float>(), which throws on a string.
             if (v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number() ||
                 !(v[0].get<float>() > 0 && v[1].get<float>() > 0 && v[2].get<float>() > 0)) {
                 error = "size must be three positive numbers of metres, not " + v.dump();
                 return MeshData{};
             }
             return MeshBuilder::box({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
         }}},
        {"plane", {{{"width", 1.0}, {"depth", 1.0}}, [](const json& s, std::string& error) {
             if (!positive(s, {"width", "depth"}, error)) return MeshData{};
             return MeshBuilder::plane(number(s, "width"), number(s, "depth"));
         }}},
        {"quad", {{{"width", 1.0}, {"height", 1.0}}, [](const json& s, std::string& error) {
             if (!positive(s, {"width", "height"}, error)) return MeshData{};
             return MeshBuilder::quad(number(s, "width"), number(s, "height"));
         }}},
        {"sphere", {{{"radius", 0.5}, {"segments", 24}, {"rings", 16}}, [](const json& s, std::string& error) {
             if (!positive(s, {"radius"}, error)) return MeshData{};
             if (s["segments"].get<int>() < 3 || s["rings"].get<int>() < 2) {
                 error = "a sphere needs at least 3 segments and 2 rings";
                 return MeshData{};
             }
             return MeshBuilder::sphere(number(s, "radius"), s["segments"].get<int>(), s["rings"].get<int>());
         }}},
        {"cylinder", {{{"radius", 0.5}, {"height", 2.0}, {"segments", 24}, {"caps", true}},
                      [](const json& s, std::string& error) {
                          if (!positive(s, {"radius", "height"}, error)) return MeshData{};
                          if (s["segments"].get<int>() < 3) {
                              error = "a cylinder needs at least 3 segments";
                              return MeshData{};
                          }
                          return MeshBuilder::cylinder(number(s, "radius"), number(s, "height"),
                                                       s["segments"].get<int>(), s["caps"].get<bool>());
                      }}},
        {"capsule", {{{"radius", 0.5}, {"height", 2.0}}, [](const json& s, std::string& error) {
             if (!positive(s, {"radius", "height"}, error)) return MeshData{};
             return MeshBuilder::capsule(number(s, "radius"), number(s, "height"));
         }}},
        {"torus", {{{"majorRadius", 1.0}, {"minorRadius", 0.25}}, [](const json& s, std::string& error) {
             if (!positive(s, {"majorRadius", "minorRadius"}, error)) return MeshData{};
             return MeshBuilder::torus(number(s, "majorRadius"), number(s, "minorRadius"));
         }}},
        {"extrude", {{{"outline", json::array()}, {"width", 1.0}}, [](const json& s, std::string& error) {
             std::vector<Vector2> outline;
             if (!positive(s, {"width"}, error) || !points(s, "outline", 3, outline, error)) return MeshData{};
             // extrude() writes to the same `error`, so an outline that crosses itself makes
             // build() fail just as a bad setting does.
             return MeshBuilder::extrude(outline, number(s, "width"), &error);
         }}},
        {"profile", {{{"points", json::array()}, {"thickness", 0.2}, {"width", 1.0}}, [](const json& s, std::string& error) {
             // The surface line from left to right, then back along its underside.
             std::vector<Vector2> line;
             if (!positive(s, {"thickness", "width"}, error) || !points(s, "points", 2, line, error)) return MeshData{};
             for (size_t i = 1; i < line.size(); ++i) {
                 // Strictly growing x, with a positive thickness, means the copy shifted straight
                 // down cannot cross the surface line.
                 if (!(line[i].x > line[i - 1].x)) {
                     error = "profile points must run left to right (x growing), not " + s["points"].dump();
                     return MeshData{};
                 }
             }
             const float thickness = number(s, "thickness");
             std::vector<Vector2> outline;
             // Right to left along the top, then left to right underneath, gives the
             // counter-clockwise order extrude() expects. Points (0, 0) and (2, 1) with thickness
             // 0.2 become (2, 1), (0, 0), (0, -0.2), (2, 0.8).
             for (auto it = line.rbegin(); it != line.rend(); ++it) outline.push_back({it->x, it->y});
             for (const Vector2& p : line) outline.push_back({p.x, p.y - thickness});
             return MeshBuilder::extrude(outline, number(s, "width"), &error);
         }}},
        {"ramp", {{{"length", 4.0}, {"height", 1.0}, {"width", 2.0}}, [](const json& s, std::string& error) {
             if (!positive(s, {"length", "height", "width"}, error)) return MeshData{};
             const float l = number(s, "length") * 0.5f, h = number(s, "height");
             return MeshBuilder::extrude({{-l, 0}, {l, 0}, {l, h}}, number(s, "width"), &error);
         }}},
    };
    return table;
}

// State shared by all callers. The two mesh maps own their meshes; descriptions is keyed by raw
// address and owns nothing, so an entry must go before its mesh can be freed, or a later mesh at
// that address would inherit the wrong description.
struct Store {
    std::map<std::string, std::shared_ptr<Mesh>> built; // canonical description -> mesh
    std::map<std::string, std::shared_ptr<Mesh>> named;
    std::map<const Mesh*, json> descriptions;
};
Store& store() {
    static Store s;
    return s;
}

/// Numbers inside lists as doubles: [2, 1] and [2.0, 1.0] are one outline.
json asDoubles(const json& value) {
    // An integer and a double print differently in the key (2 against 2.0), hence the conversion;
    // recursion reaches the points inside an outline.
    if (value.is_number()) return value.get<double>();
    if (!value.is_array()) return value;
    json out = json::array();
    for (const json& item : value) out.push_back(asDoubles(item));
    return out;
}

/// The description with every setting filled in; "" or what is wrong.
std::string complete(const json& description, json& out) {
    // A bare name is wrapped as an object so that "box" and {"shape": "box"} take one path and end
    // at the same key.
    const json given = description.is_string() ? json{{"shape", description}} : description;
    if (!given.is_object() || !given.contains("shape") || !given["shape"].is_string())
        return "expected a mesh name or {\"shape\": one of " + MeshLibrary::shapes() + ", ...}, not " + description.dump();
    const std::string name = given["shape"].get<std::string>();
    auto shape = shapeTable().find(name);
    if (shape == shapeTable().end()) return "unknown shape '" + name + "' (expected " + MeshLibrary::shapes() + ")";
    // Each given setting overwrites its entry in this copy of the defaults, and a key not already
    // present is an unknown setting. {"shape": "plane", "width": 4} ends with depth 1.0, shape
    // "plane" and width 4.0.
    out = shape->second.defaults;
    for (const auto& [key, value] : given.items()) {
        if (key == "shape") continue;
        if (!out.contains(key)) {
            std::string known;
            for (const auto& [k, v] : shape->second.defaults.items()) known += (known.empty() ? "" : ", ") + k;
            return "a " + name + " has no setting '" + key + "' (it has " + known + ")";
        }
        const json& wanted = out[key];
        // The whole-number test comes first because is_number() is true for integers as well;
        // otherwise 24.5 segments would pass.
        const bool fits = wanted.is_number_integer() ? value.is_number_integer()
                          : wanted.is_number()       ? value.is_number()
                          : wanted.is_boolean()      ? value.is_boolean()
                                                     : value.is_array();
        if (!fits) {
            const char* expected = wanted.is_number_integer() ? "a whole number"
                                   : wanted.is_number()       ? "a number"
                                   : wanted.is_boolean()      ? "true or false"
                                                              : "a list";
            return key + ": expected " + expected + ", not " + value.dump();
        }
        // 4 and 4.0 are one length: keep numbers as the defaults hold them, so one shape is one key.
        out[key] = wanted.is_number_float() || wanted.is_array() ? asDoubles(value) : value;
    }
    // The defaults have no such entry. It keeps shapes with equal settings apart in the key and
    // tells build() which builder to run.
    out["shape"] = name;
    return {};
}

} // namespace

std::shared_ptr<Mesh> MeshLibrary::build(const json& description, std::string& error) {
    Store& s = store();
    if (description.is_string()) {
        // An added mesh wins over a shape of the same name, but only when the description is a
        // bare string.
        if (auto it = s.named.find(description.get<std::string>()); it != s.named.end()) return it->second;
    }
    json settings;
    error = complete(description, settings);
    if (!error.empty()) return nullptr;
    // The JSON library keeps object keys sorted, so the order in which settings were written does
    // not affect the key.
    const std::string key = settings.dump();
    if (auto it = s.built.find(key); it != s.built.end()) return it->second;
    MeshData data = shapeTable().at(settings["shape"].get<std::string>()).build(settings, error);
    // Failures are not stored: a bad description is checked afresh each time it is asked for.
    if (!error.empty()) return nullptr;
    auto mesh = Mesh::create(key, std::move(data));
    s.built.emplace(key, mesh);
    s.descriptions.emplace(mesh.get(), settings);
    return mesh;
}

void MeshLibrary::add(const std::string& name, std::shared_ptr<Mesh> mesh) {
    Store& s = store();
    // Erasing comes before writing: when the same mesh is added again under its name, the reverse
    // order would delete the entry just made.
    if (auto old = s.named.find(name); old != s.named.end()) s.descriptions.erase(old->second.get());
    s.descriptions[mesh.get()] = name;
    s.named[name] = std::move(mesh);
}

// A null mesh gives JSON null. A mesh built here gives its completed settings object and an added
// one its name, both forms that build() takes back.
json MeshLibrary::describe(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    if (auto it = store().descriptions.find(mesh.get()); it != store().descriptions.end()) return it->second;
    return "(made in code: " + mesh->name() + ")";
}

std::string MeshLibrary::shapes() {
    std::string out;
    for (const auto& [name, shape] : shapeTable()) out += (out.empty() ? "" : ", ") + name;
    return out;
}

} // namespace engine
