#pragma once
// The sun: one directional light shining along its object's forward axis.
#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace engine {

class Light : public Component {
public:
    Color color = Color::white();
    float intensity = 1;
    bool shadows = true;
    float shadowStrength = 0.7f;  // 0 none .. 1 black

    const FieldTable& fields() const override;
    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;

    /// The first enabled light, or nullptr.
    static Light* sun();
};

} // namespace engine
