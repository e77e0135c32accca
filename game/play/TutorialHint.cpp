/*
 * Keeps a count of the tagged zones the rider overlaps and a countdown that matters only when that
 * count is zero. Trigger events change the count and show the line; the frame update runs the
 * countdown and hides the line when it ends.
 */
#include "game/play/TutorialHint.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"

#include <string_view>

namespace {
constexpr std::string_view kZoneTag = "tutorial";
} // namespace

const engine::FieldTable& TutorialHint::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<TutorialHint>(
        {field("panel", &TutorialHint::panel), field("zonesInside", &TutorialHint::zonesInside),
         field("secondsLeft", &TutorialHint::secondsLeft)},
        &Component::fields());
    return table;
}

void TutorialHint::awake() {
    zonesInside = 0;
    secondsLeft = 0;
    show(false);
}

void TutorialHint::update() {
    // Entering a new zone during the countdown freezes it, and leaving that zone sets it back to
    // the full 3 seconds.
    if (zonesInside > 0 || secondsLeft <= 0) return;
    secondsLeft -= engine::Time::deltaTime();
    if (secondsLeft <= 0) show(false);
}

void TutorialHint::onTriggerEnter(engine::Collider& other, engine::Collider&) {
    if (other.gameObject()->tag() != kZoneTag) return;
    // Counting lets zones overlap: leaving one of two takes the count from 2 to 1 and the line
    // stays up.
    ++zonesInside;
    show(true);
}

void TutorialHint::onTriggerExit(engine::Collider& other, engine::Collider&) {
    if (other.gameObject()->tag() != kZoneTag || zonesInside == 0) return;
    if (--zonesInside == 0) secondsLeft = kLingerSeconds;
}

void TutorialHint::show(bool shown) {
    if (engine::GameObject* line = panel.get()) line->setActive(shown);
}
