/*
 * Each frame inputsOf() turns the state of the bike and its control hub into one RiderInputs,
 * which update() hands to the animation before passing on a crash. If the bike or the animation is
 * missing, the frame is skipped.
 */
#include "game/bike/RiderPose.h"

#include "game/bike/BikeController.h"
#include "game/bike/controlHub.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"

const engine::FieldTable& RiderPose::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<RiderPose>(
        {field("linkToBike", &RiderPose::linkToBike), field("rider", &RiderPose::rider)}, &Component::fields());
    return table;
}

void RiderPose::start() { linkToBike = gameObject()->getComponent<BikeController>(); }

engine::RiderInputs RiderPose::inputsOf(const BikeController& bike) {
    engine::RiderInputs in;
    in.reverse = bike.isReverseOn;
    const controlHub* hub = bike.outsideControls.get();
    // Without a hub only the reverse flag is filled in; the rest keeps its defaults.
    if (!hub) return in;
    // The lean keys tip the bike: the rider throws his weight the same way.
    const float keys = (hub->right ? 1.0f : 0.0f) - (hub->left ? 1.0f : 0.0f);
    // Right key plus a shift of 0.5 makes 1.5, cut to 1; both keys together cancel out.
    in.lean = engine::Mathf::clamp(keys + hub->VerticalMassShift, -1.0f, 1.0f);
    in.side = engine::Mathf::clamp(-hub->HorizontalMassShift, -1.0f, 1.0f);
    in.throttle = engine::Mathf::clamp01(hub->Vertical);
    return in;
}

void RiderPose::update() {
    const BikeController* bike = linkToBike.get();
    engine::RiderAnimation* animation = rider.get();
    if (!bike || !animation) return;
    animation->setInputs(inputsOf(*bike));
    // Only true is ever sent, so nothing here takes the animation back out of its crashed state.
    if (BikeController::crashed) animation->setCrashed(true);
}
