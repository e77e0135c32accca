#pragma once
// Templates from data files (docs/data-files.md has the whole format). A template file is JSON:
//   { "version": 1, "name": "Level7", "tag": "Untagged", "layer": "Default" | 8, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", ...fields } ],
//     "children": [ ...objects like this one ] }
// An object with "template": "Prop/Ramp" starts as a copy of that template (by resource path)
// and the rest of its entry changes or adds to it. Component types register a factory (most
// through their field table); references to other objects of the same file are written as
// paths from the template root. A bad entry is one message naming the file and the JSON path,
// and the rest loads; a nested template that is missing or would contain itself leaves an
// empty object in its place.
#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/TemplateContext.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// Adds a component of a registered type to an object and reads its fields.
using ComponentFactory = std::function<Component*(GameObject& object, const nlohmann::json& fields,
                                                  TemplateContext& context, const std::string& where)>;

class TemplateFile {
public:
    /// The format version this build reads and writes; newer files are refused.
    static constexpr int kFormatVersion = 1;
    /// Registers the factory of a component type name used in template files.
    static void registerType(const std::string& type, ComponentFactory factory);
    /// Registers a component class under a type name: each entry adds one and its field table reads the rest.
    template <class T> static void registerType(const std::string& type) {
        registerType(type, [](GameObject& object, const nlohmann::json& entry, TemplateContext& context,
                              const std::string& where) -> Component* {
            T* component = object.addComponent<T>();
            component->fields().read(*component, entry, context, where);
            return component;
        });
    }
    /// Every registered type name, sorted.
    static std::vector<std::string> registeredTypes();
    /// Builds a template from JSON text; nullptr (with a log line naming file and place) when unusable.
    /// An unknown component type or a bad field is logged and skipped; the rest still loads.
    static std::unique_ptr<GameObject> fromJson(const std::string& text, const std::string& fileName);
    /// Reads a template file.
    static std::unique_ptr<GameObject> fromFile(const std::filesystem::path& file);
    /// A resource loader that maps the path "A/B" to the file <folder>/A/B.json.
    static TemplateLoader folderLoader(const std::filesystem::path& folder);
    /// A resource loader for a content folder whose kinds live in folders of their own: with
    /// {{"Level", "levels"}}, "Level/Level7" is <root>/levels/Level7.json. Paths of other kinds
    /// are left to other loaders.
    static TemplateLoader kindLoader(const std::filesystem::path& root, std::map<std::string, std::string> folders);
};

} // namespace engine
