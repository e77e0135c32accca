#include "platform/render/Water.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>

namespace engine {

namespace {
constexpr float kDetailedCell = 2.0f;  // metres between wave vertices: a third of the default wave length
constexpr int kMaxSegments = 96;        // per side: keeps a big lake under 10k vertices
} // namespace

void Water::onEnable() { RenderRegistry::water.add(this); }
void Water::onDisable() { RenderRegistry::water.remove(this); }

WaterItem Water::item() {
    // Waves need vertices to move; the flat look is two triangles.
    if (!mesh_ || meshLook_ != look || meshWidth_ != width || meshDepth_ != depth) {
        const bool detailed = look == WaterLook::Detailed;
        const int sx = detailed ? std::clamp(static_cast<int>(width / kDetailedCell), 1, kMaxSegments) : 1;
        const int sz = detailed ? std::clamp(static_cast<int>(depth / kDetailedCell), 1, kMaxSegments) : 1;
        mesh_ = Mesh::create("water", MeshBuilder::plane(width, depth, sx, sz));
        meshLook_ = look;
        meshWidth_ = width;
        meshDepth_ = depth;
    }
    WaterItem w;
    w.mesh = mesh_.get();
    w.model = transform().localToWorldMatrix();
    w.look = look;
    w.shallow = shallow;
    w.deep = deep;
    w.waveHeight = waveHeight;
    w.waveLength = waveLength;
    w.waveSpeed = waveSpeed;
    return w;
}

} // namespace engine
