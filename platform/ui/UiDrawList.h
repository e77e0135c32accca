#pragma once
// What the UI hands the renderer each frame: coloured, textured triangles in
// screen pixels (origin top-left, +y down, as the 2D overlay draws), grouped in
// runs that share one texture. Widgets are appended in draw order, back first.
#include "platform/math/Color32.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class Texture;

struct UiDrawVertex {
    float x = 0, y = 0;  // pixels, origin top-left, +y down
    float u = 0, v = 0;  // texture coordinates (ignored without a texture)
    Color32 color;
};

struct UiDrawCommand {
    std::shared_ptr<Texture> texture;  // nullptr: plain colour (a white texel)
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class UiDrawList {
public:
    /// Empties the list, keeping its memory.
    void clear();
    /// Appends triangles; they join the last run when they share its texture.
    void append(const std::vector<UiDrawVertex>& vertices, const std::vector<uint32_t>& indices,
                const std::shared_ptr<Texture>& texture);

    /// Vertices, indices (three a triangle) and the runs over the indices.
    const std::vector<UiDrawVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    const std::vector<UiDrawCommand>& commands() const { return commands_; }
    /// Triangles in the whole list.
    size_t triangleCount() const { return indices_.size() / 3; }

private:
    std::vector<UiDrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<UiDrawCommand> commands_;
};

} // namespace engine
