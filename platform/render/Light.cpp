/*
 * Lists a light's named fields on top of Component's and keeps the light in RenderRegistry while
 * it is enabled, which is where sun() looks for it.
 */
#include "platform/render/Light.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

const FieldTable& Light::fields() const {
    // Built once, on the first call, and shared by every light.
    static const auto table = FieldTable::of<Light>(
        {
            field("color", &Light::color),
            field("intensity", &Light::intensity),
            field("shadows", &Light::shadows),
            field("shadowStrength", &Light::shadowStrength),
        },
        &Component::fields());
    return table;
}

void Light::onEnable() { RenderRegistry::lights.add(this); }
void Light::onDisable() { RenderRegistry::lights.remove(this); }

Light* Light::sun() {
    const auto& lights = RenderRegistry::lights.items();
    return lights.empty() ? nullptr : lights.front();
}

} // namespace engine
