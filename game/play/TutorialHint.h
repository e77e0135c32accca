#pragma once
// Shows the HUD's line of controls while the rider passes a level's "tutorial"
// zones, and for a few seconds after the last one so that a short zone can
// still be read. The line itself names the keys of the device in use (a
// DeviceHint on its text). It sits on the rider's body beside BodyTrigger,
// which lets the zones pass harmlessly.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {
class GameObject;
}

class TutorialHint : public engine::Component {
public:
    engine::Ref<engine::GameObject> panel; // the HUD's line of controls, shown and hidden
    int zonesInside = 0;                   // tutorial zones the rider is in now
    float secondsLeft = 0;                 // the line stays up this much longer after the last zone

    static constexpr float kLingerSeconds = 3.0f;

    const engine::FieldTable& fields() const override;
    void awake() override;
    void update() override;
    void onTriggerEnter(engine::Collider& other, engine::Collider& thisCollider) override;
    void onTriggerExit(engine::Collider& other, engine::Collider& thisCollider) override;

private:
    void show(bool shown);
};
