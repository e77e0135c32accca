/*
 * Chooses the sky to draw from a shared registry list that components join when enabled and leave
 * when disabled.
 */
#include "platform/render/Sky.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderFieldCodecs.h"

#include "platform/render/RenderRegistry.h"
#include "platform/render/RenderSettings.h"

namespace engine {

void Sky::onEnable() { RenderRegistry::skies.add(this); }
void Sky::onDisable() { RenderRegistry::skies.remove(this); }

// The result refers to a live component's own field, so use it at once instead of keeping it past
// that component's life.
const SkySettings& Sky::current() {
    const auto& skies = RenderRegistry::skies.items();
    return skies.empty() ? RenderSettings::sky() : skies.back()->settings;
}

const FieldTable& Sky::fields() const {
    static const auto table = FieldTable::of<Sky>(
        {
            field("settings", &Sky::settings),
        },
        &Component::fields());
    return table;
}

} // namespace engine
