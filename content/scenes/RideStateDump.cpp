/*
 * Turns the current ride into one JSON object, read afresh on each call and changing nothing.
 * section() starts from the GameManager singleton, goes from there to the active bike and looks up
 * the control hub by object name, then passes each to a helper that writes it out or gives null
 * when it is absent. registerSection() hands section() to the state dump under the name "ride".
 */
#include "content/scenes/RideStateDump.h"

#include "game/bike/BikeController.h"
#include "game/bike/controlHub.h"
#include "game/play/GameManager.h"
#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/ui/Slider.h"

namespace content::RideStateDump {

namespace {
using json = nlohmann::json;

json vec(const engine::Vector3& v) { return json::array({v.x, v.y, v.z}); }

// inAir is the bike controller's own flag, passed in beside the collider's grounded state so that
// a reader can compare the two.
json wheel(const engine::WheelCollider* w, bool inAir) {
    // A null pointer becomes JSON null, so the key stays in the output and readers must test its
    // value.
    if (!w) return nullptr;
    return {{"grounded", w->isGrounded()}, {"inAir", inAir}, {"rpm", w->rpm()},
            {"motorTorque", w->motorTorque()}, {"brakeTorque", w->brakeTorque()}};
}

json hub(const controlHub* h) {
    if (!h) return nullptr;
    return {{"Vertical", h->Vertical}, {"Horizontal", h->Horizontal}, {"VerticalMassShift", h->VerticalMassShift},
            {"HorizontalMassShift", h->HorizontalMassShift}, {"ESPMode", h->ESPMode}, {"rearBrakeOn", h->rearBrakeOn},
            {"restartBike", h->restartBike}, {"fullRestartBike", h->fullRestartBike}, {"reverse", h->reverse},
            {"left", h->left}, {"right", h->right}};
}

json bike(const BikeController* c) {
    if (!c) return nullptr;
    const engine::Rigidbody* body = c->m_body.get();
    // Without a rigidbody the pose comes from the transform and both velocities are written as
    // zero, so a zero velocity alone does not prove that the bike is standing still.
    const engine::Quaternion q = body ? body->rotation() : c->transform().rotation();
    return {{"position", vec(body ? body->position() : c->transform().position())},
            {"rotation", json::array({q.x, q.y, q.z, q.w})},
            {"velocity", vec(body ? body->velocity() : engine::Vector3::zero())},
            {"angularVelocity", vec(body ? body->angularVelocity() : engine::Vector3::zero())},
            {"bikeSpeed", c->bikeSpeed},
            {"EngineRPM", c->EngineRPM},
            {"CurrentGear", c->CurrentGear},
            {"onGround", c->onGround},
            {"frontWheel", wheel(c->coll_frontWheel.get(), c->isFrontWheelInAir)},
            {"rearWheel", wheel(c->coll_rearWheel.get(), c->isRearWheelInAir)},
            {"crashed", BikeController::crashed}};
}
} // namespace

json section() {
    const GameManager* m = GameManager::instance.get();
    if (!m) return nullptr;
    // With no active bike the controller stays null and "bike" is written as null, while the
    // level, flags, timer and flip counts are still filled in.
    const engine::GameObject* active = m->activeBike();
    const BikeController* controller = active ? active->getComponent<BikeController>() : nullptr;
    // The hub is reached only through this object name; if the object were renamed, "hub" would
    // turn null without an error.
    const engine::GameObject* scenario = engine::GameObject::find("gameScenario");
    const engine::Slider* progress = m->playerDirection.get();
    return {
        {"level", MainMenu::CurrentLevel},
        {"bikeIndex", MainMenu::CurrentBike},
        {"bike", bike(controller)},
        {"hub", hub(scenario ? scenario->getComponent<controlHub>() : nullptr)},
        {"flags", {{"isThrottleforward", m->isThrottleforward}, {"isBrakebackward", m->isBrakebackward},
                   {"isleftside", m->isleftside}, {"isRightside", m->isRightside}, {"isNitro", m->isNitro}}},
        {"isJump", m->isJump},
        {"isTimeRun", m->isTimeRun},
        {"isCompleted", m->isCompleted},
        {"timer", GameManager::currentTimer},
        {"front_flips", m->front_flips},
        {"back_flips", m->back_flips},
        {"lastPointPosition", vec(GameManager::lastPointPosition)},
        {"progress", progress ? json{{"value", progress->value()}, {"max", progress->maxValue()}} : json(nullptr)},
    };
}

void registerSection() { engine::StateDump::addSection("ride", section); }

} // namespace content::RideStateDump
