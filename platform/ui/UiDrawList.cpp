/*
 * Joins widget meshes into one vertex and one index array, opening a new command only when the
 * texture differs from the last one, so draw order is kept.
 */
#include "platform/ui/UiDrawList.h"

namespace engine {

void UiDrawList::clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
}

void UiDrawList::append(const std::vector<UiDrawVertex>& vertices, const std::vector<uint32_t>& indices,
                        const std::shared_ptr<Texture>& texture) {
    if (indices.empty()) return;
    // Incoming indices count from their own mesh's first vertex: with 8 vertices already stored,
    // index 2 becomes 10.
    const auto base = static_cast<uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    if (commands_.empty() || commands_.back().texture != texture) {
        commands_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0});
    }
    for (uint32_t index : indices) indices_.push_back(base + index);
    commands_.back().indexCount += static_cast<uint32_t>(indices.size());
}

} // namespace engine
