/*
 * Builds a plate with an upright arm at one end and gives each its own movement to play when
 * enabled. The settings table exposes the two dimensions with their limits.
 */
#include "content/props/PunchPad.h"

#include "content/props/PropParts.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"

namespace content {

void PunchPad::build(engine::GameObject& object) const {
    constexpr float kThick = 0.15f; // metres
    engine::GameObject* arm = PropParts::drawn(object, "Arm", engine::MeshBuilder::box({0.15f, 0.6f, width * 0.6f}),
                                               {0.9f, 0.15f, 0.1f, 1}, {-length / 2, 0.3f, 0});
    PropParts::playsWhenEnabled(*arm, PropParts::swing("Arm", -60, 0.6f));
    // Made after the arm because the child order matters: the striker has to be child 1.
    engine::GameObject* striker =
        PropParts::solidBox(object, "Striker", {length, kThick, width}, {0.95f, 0.8f, 0.1f, 1}, {0, -kThick / 2, 0});
    striker->setTag("punch");
    // Starts from -kThick / 2, the striker's resting centre, which puts its top face at y = 0.
    PropParts::playsWhenEnabled(*striker, PropParts::lift("Striker", -kThick / 2, 0.4f, 0.4f));
}

const std::vector<PropSetting<PunchPad>>& PunchPad::settings() {
    static const std::vector<PropSetting<PunchPad>> table = {
        {"length", &PunchPad::length, kMinLength, kMaxLength},
        {"width", &PunchPad::width, kMinWidth, kMaxWidth},
    };
    return table;
}

} // namespace content
