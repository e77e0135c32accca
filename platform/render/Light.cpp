#include "platform/render/Light.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

void Light::onEnable() { RenderRegistry::lights.add(this); }
void Light::onDisable() { RenderRegistry::lights.remove(this); }

Light* Light::sun() {
    const auto& lights = RenderRegistry::lights.items();
    return lights.empty() ? nullptr : lights.front();
}

} // namespace engine
