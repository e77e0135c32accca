#include "platform/ui/UiBatchWriter.h"

namespace engine {

namespace {

Color toColor(const Color32& c) { return c.toColor(); }

Vertex2D toVertex(const UiDrawVertex& v) {
    return {{v.x, v.y}, {v.u, v.v}, Rgba8{v.color.r, v.color.g, v.color.b, v.color.a}};
}

} // namespace

// Batch2D takes shapes, not raw triangles: plain triangles go in as
// per-corner-coloured triangles; textured ones as an image quad whose corners
// are then moved onto the triangle (its second half collapses to nothing).
void UiBatchWriter::append(const UiDrawList& list, Batch2D& batch) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const UiDrawCommand& command : list.commands()) {
        const Texture* texture = command.texture.get();
        const uint32_t end = command.firstIndex + command.indexCount;
        for (uint32_t i = command.firstIndex; i + 3 <= end; i += 3) {
            const UiDrawVertex& a = v[idx[i]];
            const UiDrawVertex& b = v[idx[i + 1]];
            const UiDrawVertex& c = v[idx[i + 2]];
            if (!texture) {
                batch.fillTriangle({a.x, a.y}, {b.x, b.y}, {c.x, c.y}, toColor(a.color), toColor(b.color),
                                   toColor(c.color));
                continue;
            }
            const size_t first = batch.vertexCount();
            batch.drawImage({a.x, a.y, 1, 1}, texture);
            batch.vertex(first) = toVertex(a);
            batch.vertex(first + 1) = toVertex(b);
            batch.vertex(first + 2) = toVertex(c);
            batch.vertex(first + 3) = toVertex(c);
        }
    }
}

} // namespace engine
