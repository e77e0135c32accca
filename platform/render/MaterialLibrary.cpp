/*
 * Turns descriptions from data into shared materials and back. build() tries the added names
 * first, then reads the description into settings and returns the one material kept for those
 * settings. describe() goes from the pointer back to a name or to settings.
 */
#include "platform/render/MaterialLibrary.h"

#include "platform/render/RenderFieldCodecs.h"

#include <map>

namespace engine {

namespace {

struct Store {
    std::map<std::string, std::shared_ptr<Material>> built; // settings text -> material
    std::map<std::string, std::shared_ptr<Material>> named;
    // The reverse of named. The shared_ptr in named keeps each of these addresses alive, so none
    // can be reused by another material.
    std::map<const Material*, std::string> names;
};
Store& store() {
    static Store s;
    return s;
}

} // namespace

std::shared_ptr<Material> MaterialLibrary::build(const nlohmann::json& description, std::string& error) {
    Store& s = store();
    Material settings;
    if (description.is_string()) {
        const std::string name = description.get<std::string>();
        // Looked up before the colour test, so an added name wins even if it starts with '#'.
        if (auto it = s.named.find(name); it != s.named.end()) return it->second;
        if (name.empty() || name.front() != '#') {
            std::string known;
            for (const auto& [n, m] : s.named) known += (known.empty() ? "" : ", ") + n;
            error = "no look named '" + name + "' (known: " + (known.empty() ? "none" : known) +
                    "; or a colour \"#RRGGBB\", or an object of settings)";
            return nullptr;
        }
        error = FieldCodec<Color>::read(description, settings.color);
    } else if (description.is_object()) {
        error = FieldCodec<Material>::read(description, settings);
    } else {
        error = "expected a look's name, a colour or an object of material settings, not " + description.dump();
    }
    if (!error.empty()) return nullptr;
    // The key comes from the settings as read, not from the description, so two wordings that give
    // equal settings share a material.
    const std::string key = FieldCodec<Material>::write(settings).dump();
    if (auto it = s.built.find(key); it != s.built.end()) return it->second;
    auto material = std::make_shared<Material>(settings);
    s.built.emplace(key, material);
    return material;
}

void MaterialLibrary::add(const std::string& name, std::shared_ptr<Material> material) {
    Store& s = store();
    // The old entry goes before the new one is written; the other way round, adding the same
    // material again under its name would erase its fresh entry.
    if (auto old = s.named.find(name); old != s.named.end()) s.names.erase(old->second.get());
    s.names[material.get()] = name;
    s.named[name] = std::move(material);
}

nlohmann::json MaterialLibrary::describe(const std::shared_ptr<Material>& material) {
    if (!material) return nullptr;
    if (auto it = store().names.find(material.get()); it != store().names.end()) return it->second;
    return FieldCodec<Material>::write(*material);
}

} // namespace engine
