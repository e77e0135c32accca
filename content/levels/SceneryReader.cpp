/*
 * Turns the parts of a level's JSON that only change its looks into LevelData: the title first,
 * then the light, then the scenery list entry by entry. Values go through one shared DataReader
 * that counts faults, and a rise in that count is how a piece with a bad value is recognised and
 * dropped. Kind names, defaults and the distance range come from SceneryBuilder.
 */
#include "content/levels/SceneryReader.h"

#include "content/data/DataReader.h"
#include "content/levels/SceneryBuilder.h"

namespace content {

namespace {
using json = nlohmann::json;

constexpr float kWorldLimit = 10000;   // metres, as the rest of the level
constexpr float kMinHeight = 0.5f, kMaxHeight = 500; // metres
constexpr float kMaxSpread = 1000;     // metres of depth
// The fog fault message spells this limit out as 5000, so change both together.
constexpr float kMaxFog = 5000;        // metres
constexpr float kMaxIntensity = 4;
constexpr int kMaxSeed = 1 << 30;

std::vector<std::string> kindNames() {
    std::vector<std::string> names;
    for (const SceneryKind& kind : SceneryBuilder::kinds()) names.emplace_back(kind.name);
    return names;
}

void readPiece(DataReader& r, const json& entry, const std::string& path, size_t index, LevelData& level) {
    if (!entry.is_object()) return r.fault(path, "an object with a scenery \"kind\"", &entry);
    r.unknownKeys(entry, path, {"kind", "from", "to", "distance", "spread", "height", "base", "count", "colour", "seed",
                                "lights"});
    // Counted after the key check, so a fault about an unknown key does not cost the piece.
    const size_t before = r.faultCount();
    if (!entry.contains("kind")) return r.fault(DataReader::at(path, "kind"), "a scenery kind (missing)");
    const SceneryKind* kind = SceneryBuilder::find(r.choice(entry, "kind", path, kindNames(), ""));
    if (!kind) return;
    SceneryPiece piece;
    piece.kind = kind->name;
    // Set only when present, so a missing bound stays distinct from a bound at 0.
    if (entry.contains("from")) piece.from = r.number(entry, "from", path, -kWorldLimit, kWorldLimit, 0);
    if (entry.contains("to")) piece.to = r.number(entry, "to", path, -kWorldLimit, kWorldLimit, 0);
    piece.distance = r.number(entry, "distance", path, SceneryBuilder::kMinDistance, SceneryBuilder::kMaxDistance,
                              kind->distance);
    piece.spread = r.number(entry, "spread", path, 0, kMaxSpread, kind->spread);
    piece.height = r.number(entry, "height", path, kMinHeight, kMaxHeight, kind->height);
    if (entry.contains("base")) piece.base = r.number(entry, "base", path, -kWorldLimit, kWorldLimit, 0);
    // A kind made of separate objects needs at least 1; a single surface may ask for 0 bumps.
    piece.count = r.integer(entry, "count", path, kind->objects ? 1 : 0, SceneryReader::kMaxCount, kind->count);
    piece.colour = r.color(entry, "colour", path).value_or(kind->colour);
    // Defaults to the entry's place plus one, so entries without a seed differ: the first gets 1,
    // the second 2. Inserting an entry ahead of them shifts these defaults.
    piece.seed = static_cast<uint32_t>(r.integer(entry, "seed", path, 0, kMaxSeed, static_cast<int>(index) + 1));
    piece.lights = r.boolean(entry, "lights", path, false);
    if (r.faultCount() != before) return; // a piece with a bad value is left out, not drawn half right
    // Compared only when both are given. Equal bounds are refused too: from 10 to 10 has no width.
    if (piece.from && piece.to && *piece.to <= *piece.from) {
        return r.fault(DataReader::at(path, "to"), "an x past \"from\"", &entry["to"]);
    }
    level.scenery.push_back(piece);
}

void readLight(DataReader& r, const json& root, LevelAtmosphere& out) {
    const json* light = r.object(root, "light", "", false);
    if (!light) return;
    r.unknownKeys(*light, "/light", {"sun", "intensity", "ambient", "fog"});
    out.sun = r.color(*light, "sun", "/light");
    if (light->contains("intensity")) out.intensity = r.number(*light, "intensity", "/light", 0, kMaxIntensity, 1);
    out.ambient = r.color(*light, "ambient", "/light");
    if (!light->contains("fog")) return;
    const json& fog = (*light)["fog"];
    // Shape and type are tested first because && stops at the first failure, so get is not reached
    // for a missing or non-number element. [50, 400] passes; [0, 0] fails, as the end must lie
    // past the start.
    const bool ok = fog.is_array() && fog.size() == 2 && fog[0].is_number() && fog[1].is_number() &&
                    fog[0].get<double>() >= 0 && fog[1].get<double>() > fog[0].get<double>() &&
                    fog[1].get<double>() <= kMaxFog;
    if (!ok) return r.fault("/light/fog", "[start, end] in metres, 0 <= start < end <= 5000", &fog);
    out.fogStart = fog[0].get<float>();
    out.fogEnd = fog[1].get<float>();
}
} // namespace

void SceneryReader::read(DataReader& r, const json& root, LevelData& level) {
    level.title = r.text(root, "title", "", level.title);
    readLight(r, root, level.atmosphere);
    const json* list = r.list(root, "scenery", "", false);
    if (!list) return;
    // An overlong list is refused whole: 65 entries give no scenery, not the first 64. Title and
    // light are already filled by then.
    if (list->size() > kMaxPieces) {
        return r.fault("/scenery", "at most " + std::to_string(kMaxPieces) + " pieces (got " +
                                       std::to_string(list->size()) + ")");
    }
    for (size_t i = 0; i < list->size(); ++i) readPiece(r, (*list)[i], DataReader::at("/scenery", i), i, level);
}

} // namespace content
