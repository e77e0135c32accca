#pragma once
// On each wheel collider of a bike. The wheel's role comes from its object's
// name: one containing "front" is the front wheel, "rear" the rear wheel. The
// rear wheel knocks loose pieces away as it leaves them and turns a helicopter
// platform's volume into ground; any wheel is launched by a punch pad or a
// jumping ball; any wheel but the front one breaks the pieces it hits.
#include "platform/core/Component.h"

#include <string_view>

class collide : public engine::Component {
public:
    /// Whether a wheel of that role is touching something (no other part of the game reads them).
    static inline bool isFrontWheel = true;
    static inline bool isrearWheel = true;

    static constexpr float kPunchForce = 200000;  // newtons for one physics step
    static constexpr float kBallForce = 100000;   // newtons for one physics step
    static constexpr float kBreakImpulse = 10000; // N s along world right, on a piece knocked loose

    void onTriggerExit(engine::Collider& other, engine::Collider& thisCollider) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

    /// Both flags back to true (a new run inside one process: tests).
    static void resetStatics();

private:
    bool named(std::string_view part) const;
    void setFlags(bool touching) const;
    void launch(const engine::GameObject& prop, float newtons) const;
};
