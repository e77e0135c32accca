#include "platform/core/Resources.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {

namespace {
ResourceStore& store() { return Engine::current().resourceStore(); }

GameObject* loadFromLoaders(const std::string& path) {
    ResourceStore& s = store();
    for (auto& loader : s.loaders) {
        if (std::unique_ptr<GameObject> templ = loader(path)) {
            GameObject* raw = templ.get();
            s.templates[path] = std::move(templ);
            return raw;
        }
    }
    return nullptr;
}
} // namespace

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
    if (s.reportedMissing.insert(path).second) Log::error("Resources: no template at '", path, "'");
    return nullptr;
}

bool Resources::exists(const std::string& path) {
    if (store().templates.count(path)) return true;
    return loadFromLoaders(path) != nullptr;
}

void Resources::clear() {
    store().templates.clear();
    store().loaders.clear();
    store().reportedMissing.clear();
}

} // namespace engine
