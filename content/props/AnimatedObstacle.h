#pragma once
// "animatedObstacle": a swinging hammer over the track that starts swinging
// when the rider reaches its trigger. With `trigger` "rotatenow" the hammer is
// the trigger's first child; with "animatorEnabler" the trigger carries the
// hammer's animation itself. Touching the hammer is a crash. The object's
// origin is the foot of the trigger, the hammer hangs `ahead` metres beyond it.
#include "content/props/PropSettings.h"
#include <string>

namespace engine {
class GameObject;
}

namespace content {

struct AnimatedObstacle {
    std::string trigger = "rotatenow"; // or "animatorEnabler"
    float ahead = 6;                   // metres; 0 to 50
    float swing = 70;                  // degrees each way; 5 to 170
    float period = 2;                  // seconds of one swing; 0.3 to 20

    /// What a level file may set, with ranges (content/levels/README.md).
    static const std::vector<PropSetting<AnimatedObstacle>>& settings();

    void build(engine::GameObject& object) const;
};

} // namespace content
