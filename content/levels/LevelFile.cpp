/*
 * Reads a level from JSON into LevelData and returns it, or none, together with the messages.
 * readFile() loads the text and hands it to read(), which parses it and lets one LevelReader walk
 * the root, filling one level and one DataReader as it goes. A small fault costs only the value,
 * checkpoint, prop or track piece it sits in; a bad format, target time, start or finish, or a
 * track with no usable piece, refuses the file. Reading goes on after either, so one pass can name
 * faults from several sections.
 */
#include "content/levels/LevelFile.h"

#include "content/data/DataReader.h"
#include "content/levels/SceneryReader.h"
#include "content/levels/TrackLooks.h"
#include "content/props/PropKinds.h"

#include <fstream>
#include <sstream>

namespace content {

namespace {
using json = nlohmann::json;

constexpr float kWorldLimit = 10000;        // metres from the origin any point may lie
constexpr float kMinWidth = 2, kMaxWidth = 60;            // metres across the track
constexpr float kMinThickness = 0.5f, kMaxThickness = 200; // metres: thinner could let a wheel through
// The messages further down spell out 0.05, 4096 and 30 as text, so they have to change together
// with these constants.
constexpr float kMinStep = 0.05f;           // metres between profile points along x
constexpr size_t kMaxProfilePoints = 4096;
constexpr float kMaxThreeStarSeconds = 3600;
constexpr float kPlaneLimit = 30;           // metres off z = 0 for the start, checkpoints and finish

// Holds references only: the reader and the level belong to LevelFile::read() and must outlive it.
class LevelReader {
public:
    LevelReader(DataReader& reader, LevelData& level) : r_(reader), level_(level) {}

    // A new top-level key must join this list or it is reported as unknown. The level's present
    // values serve as fallbacks, so a file without "sky" keeps "day". No section stops the next,
    // even after a refusal.
    void read(const json& root) {
        r_.unknownKeys(root, "", {"format", "name", "sky", "water", "target_time_for_3_stars", "start",
                                  "checkpoints", "finish", "track", "props", "title", "scenery", "light"});
        readFormat(root);
        level_.name = r_.text(root, "name", "", level_.name);
        level_.sky = r_.choice(root, "sky", "", LevelFile::skyNames(), level_.sky);
        if (const json* water = r_.object(root, "water", "", false)) {
            r_.unknownKeys(*water, "/water", {"height"});
            level_.waterHeight = r_.number(*water, "height", "/water", -kWorldLimit, kWorldLimit, level_.waterHeight);
        }
        if (auto t = r_.requiredNumber(root, "target_time_for_3_stars", "", 1, kMaxThreeStarSeconds)) {
            level_.threeStarSeconds = *t;
        }
        readStart(root);
        readFinish(root);
        readCheckpoints(root);
        readTrack(root);
        readProps(root);
        SceneryReader::read(r_, root, level_);
    }

private:
    // Only the exact whole number passes; 1.0 is refused because the parser stores it as a
    // fraction. The rest of the file is still read and checked after that.
    void readFormat(const json& root) {
        const json* format = root.contains("format") ? &root["format"] : nullptr;
        if (!format) return r_.refuse("/format", "the format version " + std::to_string(LevelData::kFormat) + " (missing)");
        if (!format->is_number_integer() || format->get<long long>() != LevelData::kFormat) {
            r_.refuse("/format", "the format version " + std::to_string(LevelData::kFormat), format);
        }
    }

    // A point of the level's plane: the bike must be able to reach it. Faults are recorded, not refused.
    std::optional<engine::Vector3> planePoint(const json& object, const std::string& path) {
        // vector3() lets z go as far as x and y, so the tighter limit is applied afterwards. A z
        // of 30 passes; 45 is a fault at ".../position/2", the index of z.
        auto p = r_.vector3(object, "position", path, kWorldLimit, true);
        if (p && std::fabs(p->z) > kPlaneLimit) {
            r_.fault(DataReader::at(path, "position") + "/2", "a z from -30 to 30 (the level lies in the x-y plane)",
                     &object["position"][2]);
            return std::nullopt;
        }
        return p;
    }

    // The start and the finish: without them no attempt can begin or end.
    const json* requiredPlace(const json& root, const char* key, std::optional<engine::Vector3>& place) {
        // object() refuses the file itself when the entry is missing or no object, but
        // planePoint() only records a fault, hence the extra mark. The entry is returned even with
        // a bad position, so the caller can go on to check its other keys.
        const json* entry = r_.object(root, key, "", true);
        if (!entry) return nullptr;
        place = planePoint(*entry, std::string("/") + key);
        if (!place) r_.markRefused();
        return entry;
    }

    void readStart(const json& root) {
        std::optional<engine::Vector3> place;
        const json* start = requiredPlace(root, "start", place);
        if (!start) return;
        r_.unknownKeys(*start, "/start", {"position", "heading"});
        if (place) level_.start = *place;
        // A missing or unknown heading falls back to "+x"; only the unknown one leaves a message.
        level_.headingPlusX = r_.choice(*start, "heading", "/start", {"+x", "-x"}, "+x") == "+x";
    }

    void readFinish(const json& root) {
        std::optional<engine::Vector3> place;
        const json* finish = requiredPlace(root, "finish", place);
        if (!finish) return;
        r_.unknownKeys(*finish, "/finish", {"position"});
        if (place) level_.finish = *place;
    }

    // Checkpoints are optional. LevelBuilder numbers those that are kept, so if the second of
    // three is bad, the third becomes "Checkpoint2", while messages go by the place in the file,
    // counted from 0.
    void readCheckpoints(const json& root) {
        const json* list = r_.list(root, "checkpoints", "", false);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) {
            const std::string path = DataReader::at("/checkpoints", i);
            const json& entry = (*list)[i];
            if (!entry.is_object()) {
                r_.fault(path, "an object with a \"position\"", &entry);
                continue;
            }
            r_.unknownKeys(entry, path, {"position"});
            if (auto p = planePoint(entry, path)) level_.checkpoints.push_back(*p); // a bad one is left out
        }
    }

    void readTrack(const json& root) {
        const json* list = r_.list(root, "track", "", true);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) readProfile((*list)[i], DataReader::at("/track", i));
        // Every piece's own fault is already named; a level without ground cannot be ridden.
        if (level_.track.empty() && list->empty()) r_.refuse("/track", "at least one piece");
        // Also reached when pieces were listed but none could be used: their own messages say why,
        // and only the flag is missing.
        if (level_.track.empty()) r_.markRefused();
    }

    // The piece joins the level only at the very end, so a bad one leaves nothing behind. A bad
    // width, thickness or look just takes its default; a bad kind or bad points cost the whole
    // piece.
    void readProfile(const json& entry, const std::string& path) {
        if (!entry.is_object()) return r_.fault(path, "an object", &entry);
        r_.unknownKeys(entry, path, {"kind", "points", "width", "thickness", "look"});
        // The "" fallback makes a missing and a wrong kind fail alike. choice() has already
        // reported the wrong one, so only absence needs a message here.
        if (r_.choice(entry, "kind", path, {"profile"}, "") != "profile") {
            if (!entry.contains("kind")) r_.fault(DataReader::at(path, "kind"), "\"profile\" (missing)");
            return;
        }
        TrackProfile piece;
        bool ok = true;
        piece.width = r_.number(entry, "width", path, kMinWidth, kMaxWidth, piece.width);
        piece.thickness = r_.number(entry, "thickness", path, kMinThickness, kMaxThickness, piece.thickness);
        piece.look = r_.choice(entry, "look", path, TrackLooks::names(), TrackLooks::names().front());
        const json* points = r_.list(entry, "points", path, false);
        if (!points) {
            if (!entry.contains("points")) r_.fault(DataReader::at(path, "points"), "a list of [x, y] points (missing)");
            return;
        }
        // Two points are the least that make a segment, and LevelBuilder reads the second and the
        // last but one without asking.
        if (points->size() < 2 || points->size() > kMaxProfilePoints) {
            return r_.fault(DataReader::at(path, "points"), "from 2 to 4096 [x, y] points", points);
        }
        // Stops at the first bad point, since each is measured against the one before and later
        // messages would mean little.
        for (size_t p = 0; p < points->size() && ok; ++p) {
            const std::string at = DataReader::at(DataReader::at(path, "points"), p);
            auto point = r_.vector2((*points)[p], at, kWorldLimit);
            if (!point) { ok = false; break; }
            // After a point at x = 2, one at 2.04 is refused and one at 2.1 passes. LevelBuilder
            // relies on this order when it takes the first and last x as the piece's extent.
            if (!piece.points.empty() && point->x < piece.points.back().x + kMinStep) {
                r_.fault(at + "/0", "an x at least 0.05 m past the point before (a profile runs along +x)", &(*points)[p][0]);
                ok = false;
                break;
            }
            piece.points.push_back(*point);
        }
        if (ok) level_.track.push_back(std::move(piece));
    }

    void readProps(const json& root) {
        const json* list = r_.list(root, "props", "", false);
        if (!list) return;
        for (size_t i = 0; i < list->size(); ++i) readProp((*list)[i], DataReader::at("/props", i));
    }

    void readProp(const json& entry, const std::string& path) {
        if (!entry.is_object()) return r_.fault(path, "an object", &entry);
        r_.unknownKeys(entry, path, {"kind", "position", "rotation", "settings"});
        const std::vector<std::string> kinds = PropKinds::names();
        const std::string kind = r_.choice(entry, "kind", path, kinds, "");
        if (kind.empty()) {
            if (!entry.contains("kind")) r_.fault(DataReader::at(path, "kind"), "a prop kind (missing)");
            return;
        }
        PropPlacement prop;
        prop.kind = kind;
        // Position, rotation and settings are all read before the prop is given up, so one pass
        // names the faults of all three.
        auto position = r_.vector3(entry, "position", path, kWorldLimit, true);
        auto rotation = r_.vector3(entry, "rotation", path, 360, false);
        bool built = true;
        if (entry.contains("settings") && !entry["settings"].is_object()) {
            r_.fault(DataReader::at(path, "settings"), "an object", &entry["settings"]);
            built = false;
        } else {
            // Missing settings become an empty object, so the kind's check() runs either way. What
            // it checks is the copy in the prop, which LevelBuilder later gives to the same kind's
            // build().
            prop.settings = entry.value("settings", json::object());
            built = PropKinds::find(kind)->check(r_, prop.settings, DataReader::at(path, "settings"));
        }
        // A missing rotation and a bad one both come back empty. contains() tells them apart: the
        // missing one means no turn, the bad one drops the prop.
        if (!built || !position || (entry.contains("rotation") && !rotation)) return;
        prop.position = *position;
        prop.rotation = rotation.value_or(engine::Vector3::zero());
        level_.props.push_back(std::move(prop));
    }

    DataReader& r_;
    LevelData& level_;
};

} // namespace

const std::vector<std::string>& LevelFile::skyNames() {
    static const std::vector<std::string> names = {"day", "sunny", "sunset", "night", "overcast", "dawn"};
    return names;
}

// The level is handed over only if nothing refused the file, the messages in any case. A result
// may thus hold a level and messages at once, the messages naming what was left out or replaced.
LevelReadResult LevelFile::read(const std::string& text, const std::string& file) {
    DataReader reader(file);
    json root;
    LevelReadResult result;
    if (reader.parse(text, root)) {
        LevelData level;
        LevelReader(reader, level).read(root);
        if (!reader.refused()) result.level = std::move(level);
    }
    result.messages = reader.messages();
    return result;
}

LevelReadResult LevelFile::readFile(const std::filesystem::path& file) {
    // Binary mode keeps line ends as they are, so the byte offsets in parse messages match the
    // file on disk.
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, {file.string() + ": /: expected a readable level file"}};
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);
    // If the size cannot be found out, loading goes ahead and parse() applies the same limit to
    // the text. No DataReader exists yet, so the message is put together by hand in its form.
    if (!ec && bytes > DataReader::kMaxTextBytes) {
        // Refused unread: a runaway file must not take the memory it would fill.
        return {std::nullopt, {file.string() + ": /: expected a file of at most " +
                                   std::to_string(DataReader::kMaxTextBytes / (1024 * 1024)) + " MB (it has " +
                                   std::to_string(bytes) + " bytes)"}};
    }
    std::ostringstream text;
    text << in.rdbuf();
    return read(text.str(), file.string());
}

} // namespace content
