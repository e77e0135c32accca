/*
 * Holds a mesh and a material for drawing and stays listed in RenderRegistry while enabled; the
 * material remains shared until material() is called, which swaps in a private copy.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/FieldTable.h"
#include "platform/render/RenderFieldCodecs.h"
#include "platform/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)), material_(std::move(material)) {}

const FieldTable& MeshRenderer::fields() const {
    // The material goes through its setter so that a value written by way of the table also clears
    // ownsMaterial_.
    static const auto table = FieldTable::of<MeshRenderer>(
        {
            field("mesh", &MeshRenderer::mesh),
            field("material", &MeshRenderer::sharedMaterial, &MeshRenderer::setSharedMaterial),
        },
        &Component::fields());
    return table;
}

void MeshRenderer::onEnable() { RenderRegistry::meshRenderers.add(this); }
void MeshRenderer::onDisable() { RenderRegistry::meshRenderers.remove(this); }

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    // Without this, material() could hand out the newly shared object for editing.
    ownsMaterial_ = false;
}

Material* MeshRenderer::material() {
    if (!material_) return nullptr;
    if (!ownsMaterial_) {
        material_ = std::make_shared<Material>(*material_);
        ownsMaterial_ = true;
    }
    return material_.get();
}

} // namespace engine
