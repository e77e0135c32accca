/*
 * Makes shared materials from a name and a colour; transparent() starts from create() and changes
 * only how the result blends and whether it casts shadows.
 */
#include "platform/render/Material.h"

namespace engine {

std::shared_ptr<Material> Material::create(std::string name, const Color& color) {
    auto material = std::make_shared<Material>();
    material->name = std::move(name);
    material->color = color;
    return material;
}

std::shared_ptr<Material> Material::transparent(std::string name, const Color& color) {
    auto material = create(std::move(name), color);
    material->blend = BlendMode::Transparent;
    material->castShadows = false;
    return material;
}

} // namespace engine
