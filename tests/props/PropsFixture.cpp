/*
 * Builds the bike, the switched-off animator and the play controller that the prop tests share.
 * makeBike hangs two wheels and a trigger box on one rigid body, and ride then makes that bike the
 * current one through static state. ride takes the parent of the bike's root, so makeBike must
 * come first. The fixture's TearDown clears the controller instance again.
 */
#include "tests/props/PropsFixture.h"

#include "game/menu/MainMenu.h"
#include "platform/anim/AnimatorController.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/WheelCollider.h"
#include "game/props/CarBoxCheckDown.h"

#include <memory>

namespace props_test {

namespace {

// The offset z is along the bike's own heading, which makeBike turns to world x.
GameObject* wheel(GameObject& bike, const std::string& name, float z) {
    GameObject* o = GameObject::create(name, &bike.transform());
    o->transform().setLocalPosition(Vector3(0, kAxleY, z));
    auto* w = o->addComponent<WheelCollider>();
    w->setRadius(kWheelRadius);
    w->setSuspensionDistance(kTravel);
    w->setSuspensionSpring({90000, 9000, 0.5f}); // N/m, N s/m: carries the bike near the travel's middle
    o->addComponent<collide>();
    return o;
}

} // namespace

Animator* PropsFixture::animator(GameObject& object) {
    auto controller = std::make_shared<AnimatorController>("props");
    controller->addParameter("isJump", ParameterType::Bool);
    controller->addState("Idle");
    auto* a = object.addComponent<Animator>(controller);
    // Starts off, so a test can tell that a rule switched it on.
    a->setEnabled(false);
    return a;
}

Bike PropsFixture::makeBike(const Vector3& at, const std::string& aheadName, const std::string& behindName,
                            bool gravity) {
    Bike bike;
    GameObject* bikes = GameObject::create("Bikes");
    bike.root = GameObject::create("Bike0", &bikes->transform());
    // The quarter turn maps local z to world x, which puts the wheels at x + 0.6 and x - 0.6.
    bike.root->transform().setPositionAndRotation(at, Quaternion::euler(0, 90, 0));
    bike.root->setTag("player");
    bike.body = bike.root->addComponent<Rigidbody>();
    bike.body->setMass(kBikeMass);
    bike.body->setUseGravity(gravity);
    // Leaves the bike free to move in x and y and to pitch about z, so it can't drift sideways or
    // fall over.
    bike.body->setConstraints(FreezePositionZ | FreezeRotationX | FreezeRotationY);
    bike.body->setInertiaTensor(Vector3(120, 120, 30)); // kg m^2, a bike with its rider
    bike.ahead = wheel(*bike.root, aheadName, kWheelX);
    bike.behind = wheel(*bike.root, behindName, -kWheelX);
    bike.box = GameObject::create("BikeBox", &bike.root->transform());
    bike.box->transform().setLocalPosition(Vector3(0, 0.3f, 0));
    auto* boxCollider = bike.box->addComponent<BoxCollider>();
    boxCollider->setSize(Vector3(0.3f, 0.3f, 1.2f));
    boxCollider->setIsTrigger(true);
    bike.box->addComponent<CarBoxCheckDown>();
    return bike;
}

void PropsFixture::ride(const Bike& bike) {
    GameObject* holder = GameObject::create("GameManager");
    holder->setActive(false); // asleep: no level start, only the answers a prop asks for
    auto* manager = holder->addComponent<GameManager>();
    // The controller gets the parent of the bike, with index 0 picking the bike below it.
    manager->playerBike = bike.root->parent();
    MainMenu::CurrentBike = 0;
    GameManager::instance = manager;
}

} // namespace props_test
