/*
 * Each physics step this checks all rigid bodies under the object and adds up the time they have
 * all stayed below both speed limits. At restSeconds they are put to sleep in one go; a single
 * faster limb before that sets the count back to zero.
 */
#include "game/bike/RagdollRest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

const engine::FieldTable& RagdollRest::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<RagdollRest>(
        {
            field("restSpeed", &RagdollRest::restSpeed),
            field("restSpin", &RagdollRest::restSpin),
            field("restSeconds", &RagdollRest::restSeconds),
        },
        &Component::fields());
    return table;
}

void RagdollRest::fixedUpdate() {
    const std::vector<engine::Rigidbody*> limbs = gameObject()->getComponentsInChildren<engine::Rigidbody>();
    if (limbs.empty()) return;
    const bool asleep = std::all_of(limbs.begin(), limbs.end(), [](const engine::Rigidbody* b) { return b->isSleeping(); });
    const bool slow = std::all_of(limbs.begin(), limbs.end(), [this](const engine::Rigidbody* b) {
        return b->velocity().magnitude() < restSpeed && b->angularVelocity().magnitude() < restSpin;
    });
    // Limbs already asleep need no second sleep(), so the count rests at zero until one wakes.
    if (asleep || !slow) {
        still_ = 0;
        return;
    }
    still_ += engine::Time::fixedDeltaTime();
    // With a 0.02 s step and the default 0.5 s, this takes about 25 slow steps in a row.
    if (still_ < restSeconds) return;
    for (engine::Rigidbody* b : limbs) b->sleep();
    still_ = 0;
}
