/*
 * Adds physics to a track that is already drawn: addSolids() puts a collider on each scenery
 * object, and addFinishLine() creates an undrawn trigger object whose TestTrackFinish reports to
 * the rider and the HUD.
 */
#include "content/scenes/TestTrackColliders.h"

#include "content/scenes/TestTrackFinish.h"
#include "content/scenes/TestTrackHud.h"
#include "content/scenes/TestTrackLayout.h"
#include "content/scenes/TestTrackRider.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"

#include <memory>

namespace content {

namespace {
constexpr float kFinishTriggerHeight = 12; // metres: a jump over the line still counts
}

void TestTrackColliders::addSolids(const std::vector<TestTrackSolid>& solids) {
    for (const TestTrackSolid& solid : solids) {
        if (solid.hull.empty()) {
            solid.object->addComponent<engine::BoxCollider>();  // unit box scaled with the object
            continue;
        }
        // The list is const, so vertices and indices are copied; each collider gets a collision
        // mesh of its own that does not depend on the list afterwards.
        auto mesh = std::make_shared<engine::CollisionMesh>();
        mesh->vertices = solid.hull;
        mesh->indices = solid.indices;
        auto* collider = solid.object->addComponent<engine::MeshCollider>();
        collider->setMesh(std::move(mesh));
        collider->setConvex(true);  // every ramp outline is convex: the hull is the exact shape
    }
}

void TestTrackColliders::addFinishLine(TestTrackRider* rider, TestTrackHud* hud) {
    engine::GameObject* o = engine::GameObject::create("FinishLine");
    // Centred at half its height, so the box stands on y = 0 and reaches up to 12.
    o->transform().setPosition({TestTrackLayout::kFinishX, kFinishTriggerHeight * 0.5f, 0});
    auto* trigger = o->addComponent<engine::BoxCollider>();
    trigger->setSize({0.5f, kFinishTriggerHeight, TestTrackLayout::kWidth});
    // As a trigger it reports the bike's entry without stopping it.
    trigger->setIsTrigger(true);
    auto* finish = o->addComponent<TestTrackFinish>();
    finish->rider = rider;
    finish->hud = hud;
}

} // namespace content
