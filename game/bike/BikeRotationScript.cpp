/*
 * Turns an object by building up two velocities and spending them on its rotation. update() feeds
 * the yaw velocity from auto-rotation and handles the keys; lateUpdate() adds drag and stick
 * input, moves the accumulated angles, writes the rotation and then shrinks both velocities. Yaw
 * and pitch are running totals, not read back from the transform, so start() has to seed them
 * before the first turn.
 */
#include "game/bike/BikeRotationScript.h"

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Rigidbody.h"

#include <cmath>

using engine::Input;
using engine::KeyCode;

const engine::FieldTable& BikeRotationScript::fields() const {
    using engine::field;
    using B = BikeRotationScript;
    static const auto table = engine::FieldTable::of<B>(
        {
            field("target", &B::target),
            field("autoRotateOn", &B::autoRotateOn),
            field("autoRotateReverse", &B::autoRotateReverse),
            field("autoRotateSpeed", &B::autoRotateSpeed),
            field("originalAutoRotateSpeed", &B::originalAutoRotateSpeed),
            field("autoRotateSpeedFast", &B::autoRotateSpeedFast),
            field("autoRotateValue", &B::autoRotateValue),
            field("distance", &B::distance),
            field("xSpeed", &B::xSpeed),
            field("ySpeed", &B::ySpeed),
            field("yMinLimit", &B::yMinLimit),
            field("yMaxLimit", &B::yMaxLimit),
            field("distanceMin", &B::distanceMin),
            field("distanceMax", &B::distanceMax),
            field("smoothTime", &B::smoothTime),
            field("autoTimer", &B::autoTimer),
            field("rotationYAxis", &B::rotationYAxis),
            field("rotationXAxis", &B::rotationXAxis),
            field("velocityX", &B::velocityX),
            field("velocityY", &B::velocityY),
            field("faster", &B::faster),
            field("rkeyActive", &B::rkeyActive),
            field("isLevelSelection", &B::isLevelSelection),
        },
        &Component::fields());
    return table;
}

void BikeRotationScript::start() {
    // Releasing Left Shift checks this flag, so a view that starts out spinning must have it set,
    // or the first release would stop it.
    rkeyActive = autoRotateOn;
    autoRotateValue = 1;
    const engine::Vector3 angles = transform().eulerAngles();
    rotationYAxis = angles.y;
    // Euler angles come in [0, 360): a view tilted 10 degrees up would read 350 and snap to the top limit.
    rotationXAxis = angles.x > 180 ? angles.x - 360 : angles.x;
    // Overwrites whatever the field held. Releasing Shift goes back to this speed, so a later
    // change to autoRotateSpeed alone is lost then.
    originalAutoRotateSpeed = autoRotateSpeed;
    if (auto* body = gameObject()->getComponent<engine::Rigidbody>()) body->setConstraints(engine::FreezeRotation);
}

void BikeRotationScript::update() {
    // With speed 1 and smoothTime 2 the velocity levels off near 0.5 degrees per frame, where the
    // gain of 1 x dt equals the decay of 0.5 x 2 x dt.
    if (autoRotateOn) velocityX += autoRotateSpeed * autoRotateValue * engine::Time::deltaTime();
    if (Input::getKeyUp(KeyCode::R)) {
        autoRotateOn = !autoRotateOn;
        rkeyActive = autoRotateOn;
    }
    if (Input::getKeyDown(KeyCode::LeftShift) && !faster) {
        faster = true;
        autoRotateOn = true;
        autoRotateSpeed = autoRotateSpeedFast;
    }
    if (Input::getKeyUp(KeyCode::LeftShift) && faster) {
        faster = false;
        autoRotateSpeed = originalAutoRotateSpeed;
        if (!rkeyActive) autoRotateOn = false;
    }
    autoRotateValue = autoRotateReverse ? -1.0f : 1.0f;
}

void BikeRotationScript::lateUpdate() {
    engine::GameObject* reference = target.get();
    if (!reference) return;
    float dx, dy;
    if (Input::touchCount() > 0) {
        const engine::Vector2 moved = Input::getTouch(0).deltaPosition;
        dx = -moved.x * kTouchScale;
        dy = -moved.y * kTouchScale;
    } else {
        dx = -Input::getAxis("Mouse X");
        dy = -Input::getAxis("Mouse Y");
    }
    // Movement counts only while button 0 is held, and the touch branch passes the same test. A 40
    // pixel drag to the right gives dx = -10 and, at xSpeed 1, adds -0.5 to velocityX.
    if (Input::getMouseButton(0)) {
        velocityX += dx * xSpeed * kYawGain;
        velocityY += dy * ySpeed * kPitchGain;
    }
    addStickTurn();
    rotationYAxis += velocityX;
    rotationXAxis = ClampAngle(rotationXAxis - velocityY, yMinLimit, yMaxLimit);
    const float yaw = rotationYAxis + reference->transform().eulerAngles().y;
    // The third Euler angle is z, so the level-selection view puts the yaw there and leaves the
    // accumulated pitch unused.
    transform().setRotation(isLevelSelection ? engine::Quaternion::euler(kLevelTiltX, kLevelTiltY, yaw)
                                             : engine::Quaternion::euler(rotationXAxis, yaw, 0));
    const float t = engine::Time::deltaTime() * smoothTime;
    velocityX = engine::Mathf::lerp(velocityX, 0, t);
    velocityY = engine::Mathf::lerp(velocityY, 0, t);
}

// Sticks report -1 at the top: pushed up or right it turns the way a drag up or right does.
void BikeRotationScript::addStickTurn() {
    const float x = Input::getGamepadAxis(engine::GamepadAxis::RightX);
    const float y = Input::getGamepadAxis(engine::GamepadAxis::RightY);
    // No button is needed, and the dead zone is not subtracted: a reading of 0.2 adds nothing, 0.5
    // counts as the full 0.5.
    if (std::fabs(x) > kStickDeadZone) velocityX -= x * xSpeed * kStickYawGain;
    if (std::fabs(y) > kStickDeadZone) velocityY += y * ySpeed * kStickPitchGain;
}

// One wrap, then the limits: with -20 and 80, 370 becomes 10, while 730 becomes 370 and ends at
// 80.
float BikeRotationScript::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::Mathf::clamp(angle, min, max);
}
