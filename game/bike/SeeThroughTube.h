#pragma once
// The look of a see-through tube. While the rider is inside, the tube's mesh is
// drawn with a transparent material; when the rider leaves, the mesh gets back
// the material it had itself. Each tube keeps its own: with tubes that overlap,
// leaving one never paints it with another's look, and entering a tube twice
// before leaving never takes the transparent look for its own.
//
// The rider's contact rules call show() on entering a "tube" or "tube1" volume
// and restore() on leaving it; the state rides on the renderer's object.
#include "platform/core/Component.h"

#include <memory>

namespace engine {
struct Material;
class MeshRenderer;
} // namespace engine

class SeeThroughTube : public engine::Component {
public:
    /// The renderer a "tube" volume changes: the one on its own object, or nullptr.
    static engine::MeshRenderer* tubeRenderer(const engine::GameObject& volume);
    /// The renderer a "tube1" volume changes: on it or its nearest parent with one, or nullptr.
    static engine::MeshRenderer* tube1Renderer(const engine::GameObject& volume);

    /// The rider entered: the renderer's own material is kept (once) and `transparent` shown.
    static void show(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> transparent);
    /// The rider left: once every entry is left, the renderer shows its own material again.
    static void restore(engine::MeshRenderer& renderer);

    /// The tube's own material while it shows another, else nullptr.
    const std::shared_ptr<engine::Material>& ownMaterial() const { return own_; }

private:
    std::shared_ptr<engine::Material> own_;
    int inside_ = 0; // entries not yet left
};
