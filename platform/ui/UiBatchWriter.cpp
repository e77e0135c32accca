#include "platform/ui/UiBatchWriter.h"

namespace engine {

namespace {

Vertex2D toVertex(const UiDrawVertex& v) {
    return {{v.x, v.y}, {v.u, v.v}, Rgba8{v.color.r, v.color.g, v.color.b, v.color.a}};
}

} // namespace

// Batch2D takes shapes, not raw triangles. A quad (two triangles sharing a
// diagonal, as widgets and glyphs are built) goes in as one image quad whose
// corners are then moved onto ours; a lone triangle as an image quad whose
// fourth corner repeats the third, so its second half covers nothing. Colours
// are copied as bytes, so nothing is rounded twice.
void UiBatchWriter::append(const UiDrawList& list, Batch2D& batch) {
    const auto& v = list.vertices();
    const auto& idx = list.indices();
    for (const UiDrawCommand& command : list.commands()) {
        const Texture* texture = command.texture.get();
        const uint32_t end = command.firstIndex + command.indexCount;
        for (uint32_t i = command.firstIndex; i + 3 <= end;) {
            const bool quad = i + 6 <= end && idx[i + 3] == idx[i + 2] && idx[i + 5] == idx[i];
            const UiDrawVertex& a = v[idx[i]];
            const size_t first = batch.vertexCount();
            batch.drawImage({a.x, a.y, 1, 1}, texture);
            batch.vertex(first) = toVertex(a);
            batch.vertex(first + 1) = toVertex(v[idx[i + 1]]);
            batch.vertex(first + 2) = toVertex(v[idx[i + 2]]);
            batch.vertex(first + 3) = toVertex(v[idx[quad ? i + 4 : i + 2]]);
            i += quad ? 6 : 3;
        }
    }
}

} // namespace engine
