/*
 * Stays idle until GameManager reports the ride as completed, then runs switchOver() and orbit()
 * on each update. The first makes the orbit camera the current one, and the second turns whichever
 * camera is current around the bike. They share the camera transform: switchOver() supplies the
 * starting pose, and orbit() then overwrites the rotation and the horizontal position but leaves
 * the height. The order of the two calls therefore matters.
 */
#include "game/play/CameraRotateSwitcher.h"

#include "game/play/GameManager.h"
#include "platform/core/Time.h"
#include "platform/kit/CameraShake.h"
#include "platform/kit/FollowCamera.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

const engine::FieldTable& CameraRotateSwitcher::fields() const {
    using engine::field;
    using C = CameraRotateSwitcher;
    static const auto table = engine::FieldTable::of<C>(
        {
            field("backCamera", &C::backCamera),
            field("aroundCamera", &C::aroundCamera),
            field("cameraTarget", &C::cameraTarget_),
            field("currentCamera", &C::currentCamera),
            field("dist", &C::dist),
            field("height", &C::height),
            field("distance", &C::distance),
            field("distanceMin", &C::distanceMin),
            field("distanceMax", &C::distanceMax),
            field("xSpeed", &C::xSpeed),
            field("ySpeed", &C::ySpeed),
            field("yMinLimit", &C::yMinLimit),
            field("yMaxLimit", &C::yMaxLimit),
            field("x", &C::x),
            field("y", &C::y),
            field("smoothTime", &C::smoothTime),
            field("xSmooth", &C::xSmooth),
            field("ySmooth", &C::ySmooth),
            field("xVelocity", &C::xVelocity),
            field("yVelocity", &C::yVelocity),
            field("isCompleteFirst", &C::isCompleteFirst),
        },
        &Component::fields());
    return table;
}

void CameraRotateSwitcher::start() {
    if (engine::Camera* back = backCamera.get()) back->setEnabled(true);
    if (engine::Camera* around = aroundCamera.get()) around->setEnabled(false);
    // orbit() works on currentCamera, so this also decides which camera turns when the scene has
    // no orbit camera.
    currentCamera = backCamera;
    if (auto* body = gameObject()->getComponent<engine::Rigidbody>()) body->setConstraints(engine::FreezeRotation);
}

void CameraRotateSwitcher::update() {
    const GameManager* gm = GameManager::instance.get();
    if (!gm || !gm->isCompleted) return;
    // This runs on each update after the end, not just once, so its steps have to be repeatable.
    switchOver();
    orbit();
}

void CameraRotateSwitcher::switchOver() {
    engine::Camera* back = backCamera.get();
    engine::Camera* around = aroundCamera.get();
    // Returns before touching the riding camera, so a scene without an orbit camera still has a
    // picture.
    if (!around) return;
    if (back && !isCompleteFirst) {
        // Repeated on each update while isCompleteFirst is false. The riding camera's height comes
        // through this copy, as orbit() does not change y.
        around->transform().setPositionAndRotation(back->transform().position(), back->transform().rotation());
    }
    if (back) {
        back->setEnabled(false);
        engine::GameObject* backObject = back->gameObject();
        if (backObject != gameObject()) {
            backObject->setActive(false);
        } else {
            // This switcher rides on the riding camera's object: switching that object off would
            // stop the orbit too, so only what moves and shows it stops.
            if (auto* follow = backObject->getComponent<engine::FollowCamera>()) follow->setEnabled(false);
            if (auto* shake = backObject->getComponent<engine::CameraShake>()) shake->setEnabled(false);
        }
    }
    // Both the object and its camera are switched on, since start() disabled the camera and the
    // object itself may be inactive.
    around->gameObject()->setActive(true);
    around->setEnabled(true);
    currentCamera = around;
}

void CameraRotateSwitcher::orbit() {
    engine::Camera* camera = currentCamera.get();
    if (!camera) return;
    // The step is per update and not scaled by time: 5 / 7 is about 0.71 degrees, so a full turn
    // takes 504 updates.
    x -= xSpeed / kYawDivisor;
    // The pitch creeps by 5 / 10000 = 0.0005 degrees per update and stops at the limits.
    y = engine::Mathf::clamp(y + ySpeed / kPitchDivisor, yMinLimit, yMaxLimit);
    const float dt = engine::Time::deltaTime();
    // The velocity fields carry the smoothing state from one frame to the next; resetting them
    // between calls would make the motion uneven.
    xSmooth = engine::Mathf::smoothDamp(xSmooth, x, xVelocity, smoothTime, engine::Mathf::Infinity, dt);
    ySmooth = engine::Mathf::smoothDamp(ySmooth, y, yVelocity, smoothTime, engine::Mathf::Infinity, dt);
    engine::Transform& t = camera->transform();
    t.setLocalRotation(engine::Quaternion::euler(ySmooth, xSmooth, 0));
    const engine::GameObject* bike = cameraTarget_.get();
    if (!bike) return;
    // Uses the rotation set just above, so the offset points backwards from the new view and the
    // camera keeps facing the bike.
    const engine::Vector3 o = t.rotation() * engine::Vector3(0, 0, -kOrbitDistance);
    const engine::Vector3 at = bike->transform().position();
    // With no yaw or pitch the offset is (0, 0, -6), so a bike at x = 10, z = 50 puts the camera
    // at x = 10, z = 44. The y is the camera's own, not the bike's.
    t.setPosition({at.x + o.x, t.position().y, at.z + o.z});
}
