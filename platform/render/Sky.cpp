#include "platform/render/Sky.h"

#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace engine {

void Sky::onEnable() { RenderRegistry::skies.add(this); }
void Sky::onDisable() { RenderRegistry::skies.remove(this); }

const SkySettings& Sky::current() {
    const auto& skies = RenderRegistry::skies.items();
    return skies.empty() ? RenderSettings::sky() : skies.back()->settings;
}

} // namespace engine
