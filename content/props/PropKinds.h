#pragma once
// The kinds of object a level file can place in its "props" list, each with
// the check of its settings and the builder that makes it: the track kinds
// ("box", "ramp") and one row per level prop builder of this folder. Their
// settings, defaults and ranges are listed in content/levels/README.md.
#include "content/props/PropSettings.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace content {

class TrackLooks;

struct PropKind {
    const char* name;
    /// Checks the settings; each fault goes to the reader. False when the prop cannot be built.
    bool (*check)(DataReader& reader, const nlohmann::json& settings, const std::string& path);
    /// Gives a placed object (already posed) its looks and colliders from checked settings.
    void (*build)(engine::GameObject& object, const nlohmann::json& settings, TrackLooks& looks);
    /// The settings the kind reads, in its table's order.
    std::vector<PropSettingInfo> (*settings)();
};

class PropKinds {
public:
    /// The kind of that name, or nullptr.
    static const PropKind* find(const std::string& name);
    /// Every kind name, in table order (for messages and the README).
    static std::vector<std::string> names();
};

} // namespace content
