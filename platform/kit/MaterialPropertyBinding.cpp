/*
 * Turns the indices 0 to 3 into the r, g, b and a of the material colour on the MeshRenderer
 * beside it. The renderer is looked up on each call, so a missing one makes reads give 0 and
 * writes do nothing.
 */
#include "platform/kit/MaterialPropertyBinding.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace engine {

namespace {

float channel(const Color& c, int index) { return index == 0 ? c.r : index == 1 ? c.g : index == 2 ? c.b : c.a; }

} // namespace

int MaterialPropertyBinding::findAnimatedProperty(std::string_view name) const {
    const MeshRenderer* renderer = gameObject()->getComponent<MeshRenderer>();
    return renderer && renderer->sharedMaterial() ? colorChannelIndex(name) : -1;
}

float MaterialPropertyBinding::animatedProperty(int index) const {
    const MeshRenderer* renderer = gameObject()->getComponent<MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial() || index < 0 || index > 3) return 0.0f;
    return channel(renderer->sharedMaterial()->color, index);
}

void MaterialPropertyBinding::setAnimatedProperty(int index, float value) {
    MeshRenderer* renderer = gameObject()->getComponent<MeshRenderer>();
    // material() is asked for only on this write path, as it gives the renderer its own copy; the
    // lookups and reads above use sharedMaterial() and so make none.
    Material* material = renderer && renderer->sharedMaterial() ? renderer->material() : nullptr;
    if (!material || index < 0 || index > 3) return;
    Color& c = material->color;
    (index == 0 ? c.r : index == 1 ? c.g : index == 2 ? c.b : c.a) = value;
}

} // namespace engine
