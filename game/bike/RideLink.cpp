#include "game/bike/RideLink.h"

#include "platform/physics/Rigidbody.h"

namespace RideLink {

namespace {
constexpr float kJumpForce = 10000.0f * 10.0f; // N, for the one step after the press
} // namespace

BareRide& bare() {
    static BareRide record;
    return record;
}

RideFlags flags() { return bare().flags; }
void setThrottle(bool on) { bare().flags.throttle = on; }
void setNitro(bool on) { bare().flags.nitro = on; }
void setBrake(bool on) { bare().flags.brake = on; }
void setLeft(bool on) { bare().flags.left = on; }
void setRight(bool on) { bare().flags.right = on; }

void jump() {
    BareRide& r = bare();
    if (r.isJump) return;
    r.isJump = true;
    if (r.body) r.body->addForce({0, kJumpForce, 0}, engine::ForceMode::Force);
}

bool isCompleted() { return bare().isCompleted; }
bool isJump() { return bare().isJump; }
void clearJump() { bare().isJump = false; }
void releaseLeft() { bare().flags.left = false; }
void releaseRight() { bare().flags.right = false; }

void countFlip(bool back) { ++(back ? bare().back_flips : bare().front_flips); }
int frontFlips() { return bare().front_flips; }
int backFlips() { return bare().back_flips; }

engine::Slider* progressSlider() { return nullptr; }
engine::GameObject* finish() { return nullptr; }

} // namespace RideLink
