#pragma once
// Everything the bike and its control hub ask of the level play controller, in
// one place: the ride flags and setters, the jump, the end of the ride, the
// flip counters with their effect, the progress slider and the finish object.
// With no level play controller running they work on a bare record instead, so
// a bike can be ridden in a scene of its own (tests, benchmarks).
#include "game/bike/controlHub.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
class Rigidbody;
class Slider;
} // namespace engine

namespace RideLink {

/// The ride's state when no level play controller runs.
struct BareRide {
    RideFlags flags;
    bool isJump = false;
    bool isCompleted = false;
    int front_flips = 0;
    int back_flips = 0;
    engine::Ref<engine::Rigidbody> body; // what the jump pushes
};
/// That record; reset it between runs.
BareRide& bare();

/// The ride flags as they stand.
RideFlags flags();
/// The ride setters, true on press and false on release.
void setThrottle(bool on);
void setNitro(bool on);
void setBrake(bool on);
void setLeft(bool on);
void setRight(bool on);
/// One upward push, unless a jump is already under way.
void jump();

/// The ride has ended (finish or crash).
bool isCompleted();
/// A jump is under way.
bool isJump();
/// The bike is back on the ground: the next jump may go.
void clearJump();
/// The lean flags let go by the bike once it has turned far enough.
void releaseLeft();
void releaseRight();
/// Counts a flip (back: nose up) and shows the flip effect.
void countFlip(bool back);
int frontFlips();
int backFlips();

/// The ridden bike's rigid body, or nullptr.
engine::Rigidbody* bikeBody();
/// The level's progress slider, or nullptr.
engine::Slider* progressSlider();
/// The level's finish object, or nullptr.
engine::GameObject* finish();

} // namespace RideLink
