/*
 * Recolours a widget's mesh in two passes: the first finds the lowest and highest vertex, the
 * second blends both colours by each vertex's height between them.
 */
#include "game/menu/myGradient.h"

#include "platform/core/FieldTable.h"

#include <algorithm>

namespace {
// Blends in float because top may be below bottom, which would wrap in bytes. From 0 to 255 at t =
// 0.5 the value is 127.5, stored as 127.
uint8_t blend(uint8_t bottom, uint8_t top, float t) {
    const float value = static_cast<float>(bottom) + (static_cast<float>(top) - static_cast<float>(bottom)) * t;
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, 255)); // truncated, as the channels are bytes
}
} // namespace

void myGradient::modifyMesh(engine::UiMesh& mesh) {
    if (!isActiveAndEnabled() || mesh.vertexCount() == 0) return;
    const std::vector<engine::UiVertex> corners = mesh.triangleVertices();
    if (corners.empty()) return;
    float bottom = corners.front().position.y;
    float top = bottom;
    for (const engine::UiVertex& v : corners) {
        bottom = std::min(bottom, v.position.y);
        top = std::max(top, v.position.y);
    }
    const float height = top - bottom; // canvas units
    // Written as a negated test so that a NaN height also returns here, before the division.
    if (!(height > 0)) return;
    for (int i = 0; i < mesh.vertexCount(); ++i) {
        engine::UiVertex v = mesh.vertex(i);
        // The range comes from the triangle vertices but the loop covers the whole mesh, so a
        // vertex outside that range is held to an end colour.
        float t = std::clamp((v.position.y - bottom) / height, 0.0f, 1.0f);
        if (!(t >= 0)) t = 0; // a vertex with no height (NaN) takes the bottom colour
        v.color = {blend(bottomColor.r, topColor.r, t), blend(bottomColor.g, topColor.g, t),
                   blend(bottomColor.b, topColor.b, t), blend(bottomColor.a, topColor.a, t)};
        mesh.setVertex(i, v);
    }
}

const engine::FieldTable& myGradient::fields() const {
    static const auto table = engine::FieldTable::of<myGradient>(
        {engine::field("topColor", &myGradient::topColor), engine::field("bottomColor", &myGradient::bottomColor)},
        &Component::fields());
    return table;
}
