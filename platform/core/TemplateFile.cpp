/*
 * Turns the JSON text of a template into a tree of game objects. fromFile and the two loaders end
 * in fromJson, which parses the text, checks the version, lets Builder make the root and fill it
 * recursively, and then runs the reference look-ups that component factories put off. Component
 * types come from one table shared by the process, so a type has to be registered before a file
 * that uses it is read. Nested templates are fetched through Resources and copied. Problems inside
 * an entry are logged and skipped, while unparsable text, a non-object top level or a newer
 * version gives nullptr.
 */
#include "platform/core/TemplateFile.h"

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace engine {

namespace {

// The table is a static inside the function, so it exists from the first call, even when a type is
// registered during static initialisation of another source file. The map's ordering also gives
// registeredTypes its sorted names.
std::map<std::string, ComponentFactory>& factories() {
    static std::map<std::string, ComponentFactory> table;
    return table;
}

// Writes `out` after all three items have passed, so [1, 2] or [1, "2", 3] returns false and
// leaves it as it was.
bool readVector(const nlohmann::json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const auto& v : value) {
        if (!v.is_number()) return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

// Both the unknown-key check and its message use this list. A key that fill learns to read must be
// added here too, or it is applied and still reported as unknown.
constexpr const char* kObjectKeys[] = {"name",     "template", "tag",   "layer",      "active",
                                       "position", "rotation", "scale", "components", "children"};

// The separator depends on whether anything has been written: a root gives "version, name,
// template, ...", another object starts at "name" with no comma before it.
std::string knownKeys(bool root) {
    std::string out = root ? "version" : "";
    for (const char* key : kObjectKeys) out += (out.empty() ? "" : ", ") + std::string(key);
    return out;
}

class Builder {
public:
    explicit Builder(TemplateContext& context) : context_(context) {}

    /// The root of a file: a copy of its nested template, or a fresh object.
    std::unique_ptr<GameObject> makeRoot(const nlohmann::json& data) {
        std::unique_ptr<GameObject> root;
        if (data.contains("template")) root = nestedCopy(data, "");
        // nestedCopy has already logged why it failed, so a plain object takes its place and the
        // rest of the file still loads onto it.
        if (!root) root = GameObject::createDetached("Template");
        return root;
    }

    /// Sets up an object from its entry; a nested template's copy keeps what the entry does not set.
    void fill(GameObject& object, const nlohmann::json& data, const std::string& where, bool isRoot) {
        // A child entry such as 5 stops here, but readChildren has already put its object in the
        // tree, so later siblings keep their positions.
        if (!data.is_object()) return context_.warn(where, "expected an object, not " + data.dump());
        checkKeys(data, where, isRoot);
        if (auto name = text(data, "name", where)) object.setName(*name);
        if (auto tag = text(data, "tag", where)) object.setTag(*tag);
        readLayer(object, data, where);
        readPose(object, data, where);
        // Components are read before this entry's children exist, so a factory that refers to a
        // child must defer the look-up with TemplateContext::later.
        if (data.contains("components")) readComponents(object, data["components"], where + "/components");
        if (data.contains("children")) readChildren(object, data["children"], where + "/children");
        if (data.contains("active")) {
            if (data["active"].is_boolean()) object.setActive(data["active"].get<bool>());
            else context_.warn(where + "/active", "expected true or false, not " + data["active"].dump());
        }
    }

private:
    // An unknown key is reported but does not stop the entry. "version" belongs to the root alone,
    // so in a child it is reported as well.
    void checkKeys(const nlohmann::json& data, const std::string& where, bool isRoot) {
        for (const auto& [key, value] : data.items()) {
            if (isRoot && key == "version") continue;
            if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) != std::end(kObjectKeys)) continue;
            context_.warn(where + "/" + key, "unknown key (an object has " + knownKeys(isRoot) + ")");
        }
    }

    // An absent key gives nullopt silently and a wrong type gives nullopt with a message; in both
    // cases the caller keeps the object's present value. An empty string counts as text and is
    // applied.
    std::optional<std::string> text(const nlohmann::json& data, const char* key, const std::string& where) {
        if (!data.contains(key)) return std::nullopt;
        if (data[key].is_string()) return data[key].get<std::string>();
        context_.warn(where + "/" + key, "expected text, not " + data[key].dump());
        return std::nullopt;
    }

    /// A copy of the template the entry's "template" names, or nullptr (one message) when there is none.
    std::unique_ptr<GameObject> nestedCopy(const nlohmann::json& entry, const std::string& where) {
        // The caller must have checked that "template" is present: operator[] on a const JSON
        // object may not be used with a missing key.
        const nlohmann::json& value = entry["template"];
        const std::string at = where + "/template";
        if (!value.is_string() || value.get<std::string>().empty()) {
            context_.warn(at, "expected a resource path (\"Prop/Ramp\"), not " + value.dump());
            return nullptr;
        }
        const std::string path = value.get<std::string>();
        const std::vector<std::string>& loading = Resources::loading();
        // The cycle check comes before the load. If A is loading B and B names A, the list holds A
        // and B, and the message shows the chain A -> B -> A.
        if (std::find(loading.begin(), loading.end(), path) != loading.end()) {
            std::string chain;
            for (const std::string& p : loading) chain += p + " -> ";
            context_.warn(at, "'" + path + "' would contain itself (" + chain + path + "); an empty object stands in");
            return nullptr;
        }
        GameObject* nested = Resources::tryLoad(path);
        if (!nested) {
            context_.warn(at, "no template at '" + path + "'; an empty object stands in");
            return nullptr;
        }
        // fill goes on to change the returned object, so it gets a copy and the loaded template
        // stays as its own file describes it.
        return Instantiator::copyTree(*nested);
    }

    void readLayer(GameObject& object, const nlohmann::json& data, const std::string& where) {
        if (!data.contains("layer")) return;
        const auto& layer = data["layer"];
        // A whole number is used as the index and text is looked up by name. Other values, such as
        // true or 2.5, become -1 and fail the range check below, which accepts 0 to kCount - 1.
        int index = layer.is_number_integer() ? layer.get<int>() : layer.is_string() ? Layers::nameToLayer(layer.get<std::string>()) : -1;
        if (index < 0 || index >= Layers::kCount) {
            context_.warn(where + "/layer", "unknown layer " + layer.dump());
            return;
        }
        object.setLayer(index);
    }

    // The three fields are independent: a bad "position" is reported and "rotation" is still
    // applied. An absent field keeps the value of a fresh object or of the nested copy.
    void readPose(GameObject& object, const nlohmann::json& data, const std::string& where) {
        Vector3 v;
        const std::pair<const char*, std::function<void(const Vector3&)>> fields[] = {
            {"position", [&](const Vector3& p) { object.transform().setLocalPosition(p); }},
            {"rotation", [&](const Vector3& e) { object.transform().setLocalEulerAngles(e); }},
            {"scale", [&](const Vector3& s) { object.transform().setLocalScale(s); }},
        };
        for (const auto& [name, apply] : fields) {
            if (!data.contains(name)) continue;
            if (readVector(data[name], v)) {
                apply(v);
            } else {
                context_.warn(where + "/" + name, "expected three numbers, not " + data[name].dump());
            }
        }
    }

    // Entries go to their factories in list order, and nothing here matches them with components
    // that a nested copy already has. Messages use the index in the file, so skipped entries do
    // not shift the numbers after them.
    void readComponents(GameObject& object, const nlohmann::json& list, const std::string& where) {
        if (!list.is_array()) return context_.warn(where, "expected a list of components, not " + list.dump());
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const auto& entry = list[i];
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                context_.warn(at, "a component needs a \"type\"");
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            auto it = factories().find(type);
            if (it == factories().end()) {
                context_.warn(at, "unknown component type '" + type + "'");
                continue;
            }
            // An exception from a factory costs this entry alone. A component that the factory
            // added before throwing is not removed here.
            try {
                it->second(object, entry, context_, at);
            } catch (const std::exception& e) {
                context_.warn(at, std::string("bad fields for '") + type + "': " + e.what());
            }
        }
    }

    // Entries add children after those a nested copy brought along; they are not matched by name.
    // The object is attached to its parent first and filled afterwards, and filling it reads its
    // own children in turn.
    void readChildren(GameObject& object, const nlohmann::json& list, const std::string& where) {
        if (!list.is_array()) return context_.warn(where, "expected a list of objects, not " + list.dump());
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& child = list[i];
            const std::string at = where + "/" + std::to_string(i);
            std::unique_ptr<GameObject> nested;
            if (child.is_object() && child.contains("template")) nested = nestedCopy(child, at);
            GameObject* made = nested ? Instantiator::attach(std::move(nested), object.transform())
                                      : GameObject::create("GameObject", &object.transform());
            fill(*made, child, at, false);
        }
    }

    TemplateContext& context_;
};

// A missing version or one that is not an integer, such as 1.0 or "1", is reported and read as the
// current format. Versions below the current one pass without a message.
bool versionReadable(const nlohmann::json& data, const std::string& fileName) {
    const auto it = data.find("version");
    if (it == data.end() || !it->is_number_integer()) {
        Log::warn(fileName, ": /version: expected the format version, a whole number; read as version ",
                  TemplateFile::kFormatVersion);
        return true;
    }
    // Compared as 64 bits because a narrowing to int could turn 4294967297 into 1 and let a newer
    // file through.
    if (it->get<int64_t>() > TemplateFile::kFormatVersion) {
        Log::error(fileName, ": /version: format ", it->get<int64_t>(), " is newer than this game reads (",
                   TemplateFile::kFormatVersion, "); the template is not loaded");
        return false;
    }
    return true;
}

} // namespace

// Registering a name again replaces its factory for templates read from then on.
void TemplateFile::registerType(const std::string& type, ComponentFactory factory) {
    factories()[type] = std::move(factory);
}

std::vector<std::string> TemplateFile::registeredTypes() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : factories()) names.push_back(name);
    return names;
}

std::unique_ptr<GameObject> TemplateFile::fromJson(const std::string& text, const std::string& fileName) {
    nlohmann::json data;
    try {
        data = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        Log::error(fileName, ": not valid JSON (byte ", e.byte, "): ", e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) { // a number no double holds (1e400)
        Log::error(fileName, ": not valid JSON: ", e.what());
        return nullptr;
    }
    if (!data.is_object()) {
        Log::error(fileName, ": a template file must hold one JSON object");
        return nullptr;
    }
    if (!versionReadable(data, fileName)) return nullptr;
    TemplateContext context(fileName);
    Builder builder(context);
    std::unique_ptr<GameObject> root = builder.makeRoot(data);
    // resolve starts from this root, so it must be set before fill runs any component factory.
    context.setRoot(*root);
    builder.fill(*root, data, "", true);
    // Runs once the whole tree stands, and before the context that the look-ups use goes out of
    // scope.
    context.runFixups();
    return root;
}

// Binary mode keeps line endings as they are, so the byte position in a parse message matches the
// file. An empty file reaches fromJson as empty text and is reported there as invalid JSON.
std::unique_ptr<GameObject> TemplateFile::fromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error(file.string(), ": cannot read the template file");
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return fromJson(text.str(), file.string());
}

namespace {
// Resource paths are names, never a way out of the content folder.
bool safePath(const std::string& path) {
    // The empty test comes first because front() needs a character. ".." is refused anywhere, so
    // "Level..7" fails too. Without the "//" test, kindLoader would cut "Level//x" to "/x", and
    // joining an absolute path discards the folder before it.
    return !path.empty() && path.find("..") == std::string::npos && path.front() != '/' &&
           path.find('\\') == std::string::npos && path.find("//") == std::string::npos;
}
} // namespace

// The folder is captured by value, so the loader can outlive the argument. A missing file gives
// nullptr without a message; a file that exists but cannot be used is logged by fromFile.
TemplateLoader TemplateFile::folderLoader(const std::filesystem::path& folder) {
    return [folder](const std::string& path) -> std::unique_ptr<GameObject> {
        if (!safePath(path)) return nullptr;
        const std::filesystem::path file = folder / (path + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return fromFile(file);
    };
}

TemplateLoader TemplateFile::kindLoader(const std::filesystem::path& root, std::map<std::string, std::string> folders) {
    return [root, folders = std::move(folders)](const std::string& path) -> std::unique_ptr<GameObject> {
        // Only the first slash separates the kind. With {"Level", "levels"}, "Level/World1/Boss"
        // becomes levels/World1/Boss.json under the root, and a path without a slash has no kind
        // and gives nullptr.
        const size_t slash = path.find('/');
        if (!safePath(path) || slash == std::string::npos) return nullptr;
        auto kind = folders.find(path.substr(0, slash));
        if (kind == folders.end()) return nullptr;
        const std::filesystem::path file = root / kind->second / (path.substr(slash + 1) + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return fromFile(file);
    };
}

} // namespace engine
