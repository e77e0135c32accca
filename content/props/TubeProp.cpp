/*
 * Lays a cylinder along the track, makes its material two-sided and centres a trigger box on its
 * axis. The style decides whether that box belongs to the drawn object itself or to a child of it.
 */
#include "content/props/TubeProp.h"

#include "content/props/PropParts.h"
#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace content {

void TubeProp::build(engine::GameObject& object) const {
    // Raised by its radius so that the lowest point of the wall is at the origin's height.
    engine::GameObject* shell = PropParts::drawn(object, "Shell", engine::MeshBuilder::cylinder(radius, length, 32, false),
                                                 {0.3f, 0.45f, 0.7f, 1}, {0, radius, 0});
    shell->transform().setLocalRotation(engine::Quaternion::euler(0, 0, 90)); // the cylinder's y along the track
    if (engine::Material* look = shell->getComponent<engine::MeshRenderer>()->sharedMaterial().get()) {
        look->doubleSided = true; // seen from inside too
    }
    // The length goes in y because the shell is turned. The default radius of 2.5 gives sides of
    // 4.5 against a 5 m diameter.
    const engine::Vector3 inside{2 * radius * 0.9f, length, 2 * radius * 0.9f}; // in the shell's turned axes
    if (style == "tube1") {
        PropParts::trigger(*shell, "Inside", inside, "tube1", {});
    } else {
        // Every style except "tube1" comes here; tag and collider go on the same object.
        shell->setTag("tube");
        auto* box = shell->addComponent<engine::BoxCollider>();
        box->setSize(inside);
        box->setIsTrigger(true);
    }
}

const std::vector<PropSetting<TubeProp>>& TubeProp::settings() {
    static const std::vector<PropSetting<TubeProp>> table = {
        {"length", &TubeProp::length, kMinLength, kMaxLength},
        {"radius", &TubeProp::radius, kMinRadius, kMaxRadius},
        {"style", &TubeProp::style, 0, 0, {"tube", "tube1"}},
    };
    return table;
}

} // namespace content
