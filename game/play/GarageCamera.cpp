/*
 * Drives the menu camera with two independent motions: position glides between home and the garage
 * point, and orientation follows a swipe or eases home. start() records the reference poses that
 * update() works from each frame. The flag mousePos decides who owns the rotation: while it is set
 * the swipe writes it, otherwise the countdown in dem runs and then the easing writes it.
 */
#include "game/play/GarageCamera.h"

#include "game/menu/MainMenu.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"

using engine::Input;

const engine::FieldTable& InspectCamera::fields() const {
    using engine::field;
    using I = InspectCamera;
    static const auto table = engine::FieldTable::of<I>(
        {
            field("xSpeed", &I::xSpeed),
            field("x", &I::x),
            field("y", &I::y),
            field("posX", &I::posX),
            field("mousePos", &I::mousePos),
            field("firstPos", &I::firstPos),
            field("secondPos", &I::secondPos),
            field("firstRota", &I::firstRota),
            field("dem", &I::dem),
        },
        &Component::fields());
    return table;
}

void InspectCamera::start() {
    firstRota = transform().rotation();
    firstPos = transform().position();
    secondPos = firstPos + kGarageOffset;
    takeCurrentAngles();
}

void InspectCamera::takeCurrentAngles() {
    // Yaw is the turn about the Y axis and pitch the turn about X, so the names cross over here.
    const engine::Vector3 angles = transform().eulerAngles();
    x = angles.y;
    y = angles.x;
}

void InspectCamera::update() {
    const float dt = engine::Time::deltaTime();
    if (!mousePos) {
        dem -= dt;
        // The fraction is dt itself, so a frame of 0.02 s closes 2% of the remaining angle: quick
        // at first, then slower.
        if (dem <= 0) transform().setRotation(engine::Quaternion::slerp(transform().rotation(), firstRota, dt));
    }
    const MainMenu* menu = MainMenu::Instance.get();
    const engine::GameObject* garage = menu ? menu->garragePanel.get() : nullptr;
    const engine::Vector3 goal = garage && garage->activeSelf() ? secondPos : firstPos;
    const engine::Vector3 at = transform().position();
    const engine::Vector3 gap = goal - at;
    const float step = kMoveSpeed * dt;
    // Landing exactly on the goal when it is within one step prevents overshoot and never
    // normalises a zero gap. Home and garage lie about 1.48 m apart, so the trip takes about a
    // second and a half.
    transform().setPosition(gap.magnitude() <= step ? goal : at + gap.normalized() * step);

    if (Input::getMouseButton(0) && mousePos) {
        const float mouseX = Input::getAxis("Mouse X");
        // The first frame of a swipe has no previous movement and only records one; turning starts
        // on the next.
        if (posX != 0) {
            x += posX + mouseX * xSpeed * kSwipeGain;
            transform().setRotation(engine::Quaternion::euler(y, x, 0));
        }
        posX = mouseX;
        return;
    }
    if (Input::getMouseButtonDown(0)) {
        if (Input::isPointerOverUi()) {
            engine::Log::info("Clicked on the UI");
        } else {
            // Starting from the present angles keeps the view from jumping when a swipe interrupts
            // the easing.
            takeCurrentAngles();
            posX = 0;
            mousePos = true;
            return;
        }
    }
    if (Input::getMouseButtonUp(0)) {
        dem = kEaseDelay;
        posX = 0;
        takeCurrentAngles();
        mousePos = false;
    }
}
