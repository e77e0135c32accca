// The wheels' colours tell a developer what the controller does: black rolling,
// rear green under drive, front red in a front-brake dive, rear red braking.
#include "game/bike/BikeController.h"

#include "platform/render/MeshRenderer.h"

namespace {
engine::Color colourOf(bool green, bool red) {
    if (green) return engine::Color::green();
    if (red) return engine::Color::red();
    return engine::Color::black();
}
} // namespace

void BikeController::tintWheels() {
    tint(meshFrontWheel, Tint::Black);
    tint(meshRearWheel, Tint::Black);
}

void BikeController::tint(const ObjectRef& mesh, Tint colour) {
    if (!mesh) return;
    engine::MeshRenderer* renderer = mesh->getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    engine::Material* material = renderer->material();
    if (material) material->color = colourOf(colour == Tint::Green, colour == Tint::Red);
}
