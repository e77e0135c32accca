#pragma once
// The menu camera in the garage: moves closer while the garage panel is open,
// turns with a swipe, and two seconds after the swipe ends eases back to the
// orientation it started with.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class InspectCamera : public engine::Component {
public:
    float xSpeed = 250;          // swipe sensitivity
    float x = 0, y = 0;          // degrees of yaw and pitch being driven
    float posX = 0;              // the pointer's "Mouse X" of the previous frame
    bool mousePos = false;       // a swipe is in progress
    engine::Vector3 firstPos;    // home position, world metres
    engine::Vector3 secondPos;   // garage position
    engine::Quaternion firstRota; // home orientation
    float dem = 2;               // seconds left before the orientation eases home

    /// Where the garage puts the camera relative to home, metres.
    static inline const engine::Vector3 kGarageOffset{-1.3f, -0.7f, 0};
    static constexpr float kSwipeGain = -0.02f;
    static constexpr float kEaseDelay = 2;   // seconds after a swipe
    static constexpr float kMoveSpeed = 1;   // metres per second towards home or the garage

    const engine::FieldTable& fields() const override;
    /// Records home and the garage position and the starting yaw and pitch.
    void start() override;
    /// Ease home, move, and the swipe.
    void update() override;

private:
    void takeCurrentAngles();
};
