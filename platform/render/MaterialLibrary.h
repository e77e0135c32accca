#pragma once
// Materials ("looks") named from data files. A description is the name of a
// look added from code or content ("asphalt"), a colour ("#C04020": a plain
// opaque material of that colour), or an object of the material's settings:
//   {"color": "#FFFFFF80", "blend": "Transparent", "specular": 0.6, "emission": [0.2, 0.1, 0, 1],
//    "doubleSided": true, "unlit": false, "castShadows": false, "receiveFog": true, "textureScale": [4, 1]}
// (settings left out keep Material's defaults; textures are set from code). Every distinct
// description is made once and shared, so what names it draws in one batch.
#include "platform/render/Material.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>

namespace engine {

class MaterialLibrary {
public:
    /// The shared material a description names; nullptr with `error` set when it names none.
    static std::shared_ptr<Material> build(const nlohmann::json& description, std::string& error);
    /// Makes a look nameable from data (replacing an earlier one of that name).
    static void add(const std::string& name, std::shared_ptr<Material> material);
    /// What data writes for the material: its added name, or its settings.
    static nlohmann::json describe(const std::shared_ptr<Material>& material);
};

} // namespace engine
