#pragma once
// Templates from data files. A template file is JSON:
//   { "name": "Level7", "tag": "Untagged", "layer": "Default" | 8, "active": true,
//     "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//     "components": [ { "type": "BoxCollider", ...fields } ],
//     "children": [ ...objects like this one ] }
// Component types register a factory that reads their fields; references to
// other objects of the same file are written as paths from the template root.
#include "platform/core/Resources.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Component;
class GameObject;

/// What a component factory gets besides its fields: where it is (for messages)
/// and a way to resolve object paths once the whole template is built.
class TemplateContext {
public:
    TemplateContext(std::string file, GameObject& root) : file_(std::move(file)), root_(&root) {}
    /// Logs a problem with the file name and the JSON location.
    void warn(const std::string& where, const std::string& what) const;
    /// Runs `fix` after every object exists; use it to look up references.
    void later(std::function<void()> fix) { fixups_.push_back(std::move(fix)); }
    /// The object at a path from the root ("" is the root itself); logs and returns nullptr when absent.
    GameObject* resolve(const std::string& where, const std::string& path) const;
    /// Runs the deferred reference look-ups.
    void runFixups();
    const std::string& file() const { return file_; }

private:
    std::string file_;
    GameObject* root_;
    std::vector<std::function<void()>> fixups_;
};

/// Adds a component of a registered type to an object and reads its fields.
using ComponentFactory = std::function<Component*(GameObject& object, const nlohmann::json& fields,
                                                  TemplateContext& context, const std::string& where)>;

class TemplateFile {
public:
    /// Registers the factory of a component type name used in template files.
    static void registerType(const std::string& type, ComponentFactory factory);
    /// Builds a template from JSON text; nullptr (with a log line naming file and place) when unusable.
    /// An unknown component type or a bad field is logged and skipped; the rest still loads.
    static std::unique_ptr<GameObject> fromJson(const std::string& text, const std::string& fileName);
    /// Reads a template file.
    static std::unique_ptr<GameObject> fromFile(const std::filesystem::path& file);
    /// A resource loader that maps the path "A/B" to the file <folder>/A/B.json.
    static TemplateLoader folderLoader(const std::filesystem::path& folder);
};

} // namespace engine
