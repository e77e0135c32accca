#include "platform/core/TemplateFile.h"

#include "platform/core/GameObject.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"

#include <fstream>
#include <map>
#include <sstream>

namespace engine {

namespace {

std::map<std::string, ComponentFactory>& factories() {
    static std::map<std::string, ComponentFactory> table;
    return table;
}

bool readVector(const nlohmann::json& value, Vector3& out) {
    if (!value.is_array() || value.size() != 3) return false;
    for (const auto& v : value) {
        if (!v.is_number()) return false;
    }
    out = {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
    return true;
}

class Builder {
public:
    explicit Builder(const std::string& file) : file_(file) {}

    void fill(GameObject& object, const nlohmann::json& data, const std::string& where, TemplateContext& context) {
        if (!data.is_object()) {
            context.warn(where, "expected an object");
            return;
        }
        if (data.contains("tag") && data["tag"].is_string()) object.setTag(data["tag"].get<std::string>());
        readLayer(object, data, where, context);
        readPose(object, data, where, context);
        if (data.contains("components")) readComponents(object, data["components"], where + "/components", context);
        if (data.contains("children")) readChildren(object, data["children"], where + "/children", context);
        if (data.contains("active") && data["active"].is_boolean()) object.setActive(data["active"].get<bool>());
    }

private:
    void readLayer(GameObject& object, const nlohmann::json& data, const std::string& where, TemplateContext& context) {
        if (!data.contains("layer")) return;
        const auto& layer = data["layer"];
        int index = layer.is_number_integer() ? layer.get<int>() : layer.is_string() ? Layers::nameToLayer(layer.get<std::string>()) : -1;
        if (index < 0 || index >= Layers::kCount) {
            context.warn(where + "/layer", "unknown layer " + layer.dump());
            return;
        }
        object.setLayer(index);
    }

    void readPose(GameObject& object, const nlohmann::json& data, const std::string& where, TemplateContext& context) {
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
                context.warn(where + "/" + name, "expected three numbers");
            }
        }
    }

    void readComponents(GameObject& object, const nlohmann::json& list, const std::string& where, TemplateContext& context) {
        if (!list.is_array()) return context.warn(where, "expected a list of components");
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string at = where + "/" + std::to_string(i);
            const auto& entry = list[i];
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                context.warn(at, "a component needs a \"type\"");
                continue;
            }
            const std::string type = entry["type"].get<std::string>();
            auto it = factories().find(type);
            if (it == factories().end()) {
                context.warn(at, "unknown component type '" + type + "'");
                continue;
            }
            try {
                it->second(object, entry, context, at);
            } catch (const std::exception& e) {
                context.warn(at, std::string("bad fields for '") + type + "': " + e.what());
            }
        }
    }

    void readChildren(GameObject& object, const nlohmann::json& list, const std::string& where, TemplateContext& context) {
        if (!list.is_array()) return context.warn(where, "expected a list of objects");
        for (size_t i = 0; i < list.size(); ++i) {
            const auto& child = list[i];
            const std::string name = child.is_object() && child.contains("name") && child["name"].is_string()
                                         ? child["name"].get<std::string>()
                                         : "GameObject";
            GameObject* made = GameObject::create(name, &object.transform());
            fill(*made, child, where + "/" + std::to_string(i), context);
        }
    }

    std::string file_;
};

} // namespace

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
    }
    if (!data.is_object()) {
        Log::error(fileName, ": a template file must hold one JSON object");
        return nullptr;
    }
    const std::string name = data.contains("name") && data["name"].is_string() ? data["name"].get<std::string>() : "Template";
    auto root = GameObject::createDetached(name);
    TemplateContext context(fileName, *root);
    Builder(fileName).fill(*root, data, "", context);
    context.runFixups();
    return root;
}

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

TemplateLoader TemplateFile::folderLoader(const std::filesystem::path& folder) {
    return [folder](const std::string& path) -> std::unique_ptr<GameObject> {
        // Resource paths are names, never a way out of the content folder.
        if (path.empty() || path.find("..") != std::string::npos || path.front() == '/') return nullptr;
        const std::filesystem::path file = folder / (path + ".json");
        if (!std::filesystem::exists(file)) return nullptr;
        return fromFile(file);
    };
}

} // namespace engine
