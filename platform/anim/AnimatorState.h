#pragma once
#include "platform/anim/AnimationClip.h"
#include "platform/anim/StateBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

/// How a state plays its clip.
struct StateSettings {
    float speed = 1;   // clip seconds per second; negative values are taken as 0
    bool loop = false; // a clip that does not loop holds its last pose
};

/// One state of a controller: an optional clip and what runs when it is left.
struct AnimatorState {
    std::string name;
    ClipPtr clip; // may be empty: the state then lasts one second and poses nothing
    StateSettings settings;
    std::vector<std::shared_ptr<StateBehaviour>> behaviours;
    /// Methods called by name on the animator's object when the state is left.
    std::vector<std::string> exitMethods;

    /// Seconds of one pass through the state.
    float length() const { return clip ? clip->length() : 1.0f; }
};

} // namespace engine
