#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// Turns a resource path into a template, or nullptr when it does not know the path.
using TemplateLoader = std::function<std::unique_ptr<GameObject>(const std::string& path)>;

/// Templates by resource path ("Level/Level7"), built in C++ or loaded from
/// data on first use. Templates live outside every scene: their components
/// never run; instantiate() copies them into the active scene.
class Resources {
public:
    /// Registers a template under a path (replacing an earlier one).
    static void add(const std::string& path, std::unique_ptr<GameObject> templ);
    /// Adds a loader asked, in order, for paths not registered yet.
    static void addLoader(TemplateLoader loader);
    /// The template at the path, loading it on first use; nullptr (logged once) when none.
    static GameObject* load(const std::string& path);
    /// The same without the message: the caller names the place that asked (a nested template).
    static GameObject* tryLoad(const std::string& path);
    /// The paths being loaded right now, outermost first: a template file nesting one of
    /// them would contain itself.
    static const std::vector<std::string>& loading();
    /// True when the path is registered or a loader provides it.
    static bool exists(const std::string& path);
    /// Drops every template and loader (tests).
    static void clear();
};

/// Per-engine storage behind Resources.
class ResourceStore {
public:
    ResourceStore();
    ~ResourceStore();
    std::map<std::string, std::unique_ptr<GameObject>> templates;
    std::vector<TemplateLoader> loaders;
    std::set<std::string> reportedMissing;
    std::vector<std::string> loading;
};

} // namespace engine
