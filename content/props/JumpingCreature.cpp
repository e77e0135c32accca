/*
 * Makes the creature from two objects: the placed one holds the jump script, and its child Body
 * carries the drawing, the collider and the animator. The script is handed that animator and the
 * time of the first jump, while the controller built here turns the "isJump" flag into motion. As
 * only the child is animated, the placed object stays at the feet.
 */
#include "content/props/JumpingCreature.h"

#include "content/props/PropParts.h"
#include "game/props/MoasavrRun.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/render/MeshBuilder.h"

#include <memory>

namespace content {

void JumpingCreature::build(engine::GameObject& object) const {
    constexpr float kBodyHeight = 1.6f, kBodyRadius = 0.5f; // metres
    engine::GameObject* body = PropParts::drawn(object, "Body", engine::MeshBuilder::capsule(kBodyRadius, kBodyHeight),
                                                {0.3f, 0.6f, 0.25f, 1}, {0, kBodyHeight / 2, 0});
    auto* shape = body->addComponent<engine::CapsuleCollider>();
    shape->setRadius(kBodyRadius);
    shape->setHeight(kBodyHeight);
    // "isJump" raised: up and back down within the second it stays raised.
    auto jump = std::make_shared<engine::AnimationClip>("Jump");
    // The keys are local heights of the body's centre, not offsets, so they start at half the body
    // height: with the default height of 3 they run 0.8, 3.8, 0.8 m.
    jump->addLinear("", "localPosition.y", {{0, kBodyHeight / 2}, {0.5f, kBodyHeight / 2 + height}, {1, kBodyHeight / 2}});
    auto controller = std::make_shared<engine::AnimatorController>("JumpingCreature");
    controller->addParameter("isJump", engine::ParameterType::Bool);
    controller->addState("Idle");
    controller->addState("Jump", jump);
    controller->addTransition("Idle", "Jump", {engine::AnimatorCondition::isTrue("isJump")});
    controller->addTransition("Jump", "Idle", {engine::AnimatorCondition::isFalse("isJump")});
    auto* run = object.addComponent<MoasavrRun>();
    run->anim1 = body->addComponent<engine::Animator>(controller);
    run->jumpTime = firstJump;
}

const std::vector<PropSetting<JumpingCreature>>& JumpingCreature::settings() {
    static const std::vector<PropSetting<JumpingCreature>> table = {
        {"firstJump", &JumpingCreature::firstJump, 0, kMaxFirstJump},
        {"height", &JumpingCreature::height, kMinHeight, kMaxHeight},
    };
    return table;
}

} // namespace content
