#include "platform/render/Water.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderFieldCodecs.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/RenderRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kDetailedCell = 4.0f;  // metres between wave vertices: pixels get their own normals, vertices only lift the swell
constexpr float kTileSize = 40.0f;     // metres: tiles out of view are culled, so a big lake costs what is seen
} // namespace

void Water::onEnable() { RenderRegistry::water.add(this); }
void Water::onDisable() { RenderRegistry::water.remove(this); }

void Water::appendTo(std::vector<WaterItem>& out) {
    const bool detailed = look == WaterLook::Detailed;
    // The swell needs vertices to move: tiles of a grid. The flat look is one quad.
    const int tilesX = detailed ? std::max(1, static_cast<int>(std::ceil(width / kTileSize))) : 1;
    const int tilesZ = detailed ? std::max(1, static_cast<int>(std::ceil(depth / kTileSize))) : 1;
    const float tileW = width / static_cast<float>(tilesX), tileD = depth / static_cast<float>(tilesZ);
    const int segments = detailed ? std::max(1, static_cast<int>(std::ceil(std::max(tileW, tileD) / kDetailedCell))) : 1;
    if (!mesh_ || meshSegments_ != segments) {
        mesh_ = Mesh::create("water tile", MeshBuilder::plane(1, 1, segments, segments));
        meshSegments_ = segments;
    }
    WaterItem w;
    w.mesh = mesh_.get();
    w.look = look;
    w.shallow = shallow;
    w.deep = deep;
    w.waveHeight = waveHeight;
    w.waveLength = waveLength;
    w.waveSpeed = waveSpeed;
    const Matrix4x4& toWorld = transform().localToWorldMatrix();
    for (int iz = 0; iz < tilesZ; ++iz) {
        for (int ix = 0; ix < tilesX; ++ix) {
            // Waves are computed from world positions, so neighbouring tiles meet without a seam.
            const Vector3 centre{-width * 0.5f + tileW * (static_cast<float>(ix) + 0.5f), 0,
                                 -depth * 0.5f + tileD * (static_cast<float>(iz) + 0.5f)};
            w.model = toWorld * Matrix4x4::trs(centre, Quaternion::identity(), {tileW, 1, tileD});
            out.push_back(w);
        }
    }
}

const FieldTable& Water::fields() const {
    static const auto table = FieldTable::of<Water>(
        {
            field("width", &Water::width),
            field("depth", &Water::depth),
            field("look", &Water::look),
            field("shallow", &Water::shallow),
            field("deep", &Water::deep),
            field("waveHeight", &Water::waveHeight),
            field("waveLength", &Water::waveLength),
            field("waveSpeed", &Water::waveSpeed),
        },
        &Component::fields());
    return table;
}

} // namespace engine
