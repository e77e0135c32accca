#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderRegistry.h"

namespace engine {

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material)
    : mesh(std::move(m)), material_(std::move(material)) {}

MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Component(other), mesh(other.mesh), material_(other.material_), ownsMaterial_(false) {}

void MeshRenderer::onEnable() { RenderRegistry::meshRenderers.add(this); }
void MeshRenderer::onDisable() { RenderRegistry::meshRenderers.remove(this); }

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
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
