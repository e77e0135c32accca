/*
 * Lends a tube's mesh a transparent material while the rider is in it. show() adds a
 * SeeThroughTube to the renderer's object when it has none, and restore() finds that same
 * component again, so the entry count and the kept material last between the two calls.
 */
#include "game/bike/SeeThroughTube.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

engine::MeshRenderer* SeeThroughTube::tubeRenderer(const engine::GameObject& volume) {
    return volume.getComponent<engine::MeshRenderer>();
}

engine::MeshRenderer* SeeThroughTube::tube1Renderer(const engine::GameObject& volume) {
    return volume.getComponentInParent<engine::MeshRenderer>();
}

void SeeThroughTube::show(engine::MeshRenderer& renderer, std::shared_ptr<engine::Material> transparent) {
    if (!renderer.sharedMaterial() || !transparent) return;
    engine::GameObject& object = *renderer.gameObject();
    auto* tube = object.getComponent<SeeThroughTube>();
    if (!tube) tube = object.addComponent<SeeThroughTube>();
    // Only the entry that finds the count at 0 keeps the material. Entering twice counts 0, 1, 2;
    // the first restore() leaves 1 and changes nothing, the second reaches 0 and puts the material
    // back.
    if (tube->inside_++ == 0) tube->own_ = renderer.sharedMaterial();
    renderer.setSharedMaterial(std::move(transparent));
}

void SeeThroughTube::restore(engine::MeshRenderer& renderer) {
    auto* tube = renderer.gameObject()->getComponent<SeeThroughTube>();
    if (!tube || tube->inside_ == 0) return;
    if (--tube->inside_ > 0) return;
    renderer.setSharedMaterial(std::move(tube->own_));
    tube->own_.reset();
}
