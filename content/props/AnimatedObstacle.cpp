/*
 * Builds a hammer on a pivot under a trigger zone, with a looping swing that is added switched
 * off. The trigger setting decides whether the animator sits on the pivot or on the zone, and the
 * clip must address the hammer from whichever holds it. Arm and head are children of the pivot, so
 * turning the pivot moves both.
 */
#include "content/props/AnimatedObstacle.h"

#include "content/props/PropParts.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshBuilder.h"

#include <memory>

namespace content {

void AnimatedObstacle::build(engine::GameObject& object) const {
    constexpr float kPivotY = 7, kArm = 5; // metres
    engine::GameObject* zone = PropParts::trigger(object, "Trigger", {1, 6, 8}, trigger, {0, 3, 0});
    // Created before the beam, so it comes first among the two under the zone. The clip for the
    // zone finds it by this name, so rename both together.
    engine::GameObject* pivot = engine::GameObject::create("Hammer", &zone->transform());
    // The zone is 3 m up, so 7 - 3 puts the pivot 7 m above the object's origin. The head's
    // centre, 5 m lower, passes 2 m above it at rest.
    pivot->transform().setLocalPosition({ahead, kPivotY - 3, 0});
    // The beam it hangs from, across the track; it stays where it is while the hammer swings.
    PropParts::drawn(*zone, "Beam", engine::MeshBuilder::box({0.3f, 0.3f, 3}), {0.35f, 0.35f, 0.4f, 1},
                     {ahead, kPivotY - 3 + 0.15f, 0});
    PropParts::drawn(*pivot, "Arm", engine::MeshBuilder::box({0.2f, kArm, 0.2f}), {0.4f, 0.3f, 0.2f, 1}, {0, -kArm / 2, 0});
    PropParts::solidBox(*pivot, "Head", {1.2f, 1, 1.2f}, {0.3f, 0.3f, 0.35f, 1}, {0, -kArm, 0});
    auto clip = std::make_shared<engine::AnimationClip>("Swing");
    // With period 2 and swing 70 the keys are 0 at 0 s, 70 at 0.5 s, -70 at 1.5 s and 0 at 2 s: a
    // steady 140 degrees per second, ending where it began so the loop does not jump.
    clip->addLinear("", "localEulerAngles.z", {{0, 0}, {period / 4, swing}, {period * 3 / 4, -swing}, {period, 0}});
    auto controller = std::make_shared<engine::AnimatorController>("Hammer");
    controller->addState("Swing", clip, {.loop = true});
    engine::GameObject* holder = trigger == "animatorEnabler" ? zone : pivot;
    // On the trigger itself the clip must still move the hammer: it is addressed by its path there.
    if (holder == zone) {
        auto fromZone = std::make_shared<engine::AnimationClip>("Swing");
        // These keys repeat those of the first clip; change both, or the two trigger modes will
        // swing differently.
        fromZone->addLinear("Hammer", "localEulerAngles.z",
                            {{0, 0}, {period / 4, swing}, {period * 3 / 4, -swing}, {period, 0}});
        controller = std::make_shared<engine::AnimatorController>("Hammer");
        controller->addState("Swing", fromZone, {.loop = true});
    }
    holder->addComponent<engine::Animator>(controller)->setEnabled(false);
}

const std::vector<PropSetting<AnimatedObstacle>>& AnimatedObstacle::settings() {
    // The lowest period keeps the key times apart: 0.3 s gives 0, 0.075, 0.225 and 0.3.
    static const std::vector<PropSetting<AnimatedObstacle>> table = {
        {"trigger", &AnimatedObstacle::trigger, 0, 0, {"rotatenow", "animatorEnabler"}},
        {"ahead", &AnimatedObstacle::ahead, 0, 50},
        {"swing", &AnimatedObstacle::swing, 5, 170},
        {"period", &AnimatedObstacle::period, 0.3f, 20},
    };
    return table;
}

} // namespace content
