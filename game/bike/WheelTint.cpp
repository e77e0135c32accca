// The wheels' colours tell a developer what the controller does: black rolling,
// rear green under drive, front red in a front-brake dive, rear red braking.
#include "game/bike/BikeController.h"

#include "platform/render/MeshRenderer.h"


void BikeController::tintWheels() {
    tint(meshFrontWheel, Tint::Black);
    tint(meshRearWheel, Tint::Black);
}

void BikeController::tint(const ObjectRef& mesh, Tint colour) {
    if (!mesh) return;
    engine::MeshRenderer* renderer = mesh->getComponent<engine::MeshRenderer>();
    if (!renderer || !renderer->sharedMaterial()) return;
    engine::Material* material = renderer->material();
    if (!material) return;
    switch (colour) {
    case Tint::Black: material->color = engine::Color::black(); break;
    case Tint::Green: material->color = engine::Color::green(); break;
    case Tint::Red: material->color = engine::Color::red(); break;
    }
}
