/*
 * Looks templates up by path in the current engine's store and falls back to the registered
 * loaders for an unknown path. What a loader returns is stored under its path, so later lookups
 * find it at once; after a miss the loaders are asked again next time. The store owns the
 * templates, and callers get plain pointers that last until the path is replaced or the store is
 * cleared.
 */
#include "platform/core/Resources.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace engine {

namespace {
ResourceStore& store() { return Engine::current().resourceStore(); }

GameObject* loadFromLoaders(const std::string& path) {
    ResourceStore& s = store();
    // A path asked for while it is being loaded is a template containing itself: never recurse.
    if (std::find(s.loading.begin(), s.loading.end(), path) != s.loading.end()) return nullptr;
    // If "A" is loading "B" and "B" asks for "A", the list holds A and B, and the inner request
    // gets nullptr.
    s.loading.push_back(path);
    std::unique_ptr<GameObject> templ;
    // A loader may load nested templates through Resources: iterate a copy of the list.
    const std::vector<TemplateLoader> loaders = s.loaders;
    for (const auto& loader : loaders) {
        if ((templ = loader(path))) break;
    }
    s.loading.pop_back();
    if (!templ) return nullptr;
    GameObject* raw = templ.get();
    s.templates[path] = std::move(templ);
    return raw;
}
} // namespace

// Defined here because destroying the template map needs GameObject to be a complete type.
ResourceStore::ResourceStore() = default;
ResourceStore::~ResourceStore() = default;

void Resources::add(const std::string& path, std::unique_ptr<GameObject> templ) {
    store().templates[path] = std::move(templ);
    store().reportedMissing.erase(path);
}

void Resources::addLoader(TemplateLoader loader) { store().loaders.push_back(std::move(loader)); }

GameObject* Resources::load(const std::string& path) {
    ResourceStore& s = store();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
    if (GameObject* loaded = loadFromLoaders(path)) return loaded;
    // insert() reports true only for a path not yet in the set, so repeated misses stay silent.
    if (s.reportedMissing.insert(path).second) Log::error("Resources: no template at '", path, "'");
    return nullptr;
}

GameObject* Resources::tryLoad(const std::string& path) {
    ResourceStore& s = store();
    if (auto it = s.templates.find(path); it != s.templates.end()) return it->second.get();
    return loadFromLoaders(path);
}

const std::vector<std::string>& Resources::loading() { return store().loading; }

// Asking can load: a template that a loader provides stays registered afterwards.
bool Resources::exists(const std::string& path) {
    if (store().templates.count(path)) return true;
    return loadFromLoaders(path) != nullptr;
}

void Resources::clear() {
    store().templates.clear();
    store().loaders.clear();
    store().reportedMissing.clear();
    store().loading.clear();
}

} // namespace engine
