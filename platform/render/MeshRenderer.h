#pragma once
// Draws a mesh with a material at its object's transform.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

#include <memory>

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);
    /// Mesh and shared material; a copy shares both, its own material() is made afresh when asked for.
    const FieldTable& fields() const override;

    /// Registers with the renderer.
    void onEnable() override;
    /// Leaves the renderer.
    void onDisable() override;

    std::shared_ptr<Mesh> mesh;
    /// The material as shared with other renderers: changing it changes them all.
    const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    /// Shares another material (dropping this renderer's own copy).
    void setSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own material, copied from the shared one on first use (a fading decal).
    Material* material();

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

} // namespace engine
