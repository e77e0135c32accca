#pragma once
// The surfaces a level's pieces name in "look": one shared material each, made
// on first use. Textures are laid out in world metres, so pieces that meet
// carry the pattern on without a seam.
#include "platform/render/Material.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace content {

class TrackLooks {
public:
    /// The look names a level may use.
    static const std::vector<std::string>& names();
    /// The material of a look (an unknown name gets the first look).
    std::shared_ptr<engine::Material> material(const std::string& name);
    /// The look of the ground below every piece's surface (not a name a level may use).
    static constexpr const char* kEarth = "earth";
    /// Metres of world per texture repeat: UVs are world metres divided by this.
    static constexpr float kTileMetres = 4;

private:
    std::map<std::string, std::shared_ptr<engine::Material>> made_;
};

} // namespace content
