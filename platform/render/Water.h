#pragma once
// A water surface in its object's x-z plane, in one of two looks: detailed
// (animated waves, fresnel, sun glint) or simple (one flat colour, cheaper).
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderFrame.h"

#include <memory>
#include <vector>

namespace engine {

class Water : public Component {
public:
    /// The settings a template file can give, copied by Instantiate (see FieldTable.h).
    const FieldTable& fields() const override;

    float width = 100;  // metres along x
    float depth = 100;  // metres along z
    WaterLook look = WaterLook::Detailed;
    Color shallow{0.15f, 0.55f, 0.65f, 0.8f};
    Color deep{0.02f, 0.15f, 0.3f, 0.95f};
    float waveHeight = 0.15f;  // metres
    float waveLength = 6;      // metres
    float waveSpeed = 1;       // metres per second

    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;

    /// Switches the look (the detailed-water setting).
    void setLook(WaterLook l) { look = l; }
    /// What the renderer draws for this surface this frame: square-ish tiles covering it
    /// (one quad for the simple look), each culled on its own.
    void appendTo(std::vector<WaterItem>& out);

private:
    std::shared_ptr<Mesh> mesh_;  // one unit tile, scaled into place
    int meshSegments_ = 0;
};

} // namespace engine
