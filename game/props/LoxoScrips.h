#pragma once
// A launch pad: while anything on the whatToHit layers is within 0.5 m of its
// centre it plays its two animations, and the bike ridden is thrown upwards
// once per such contact (a pad that pushed on every frame of one overlap would
// add ten launches into one).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <cstdint>

namespace engine {
class Animator;
}

class LoxoScrips : public engine::Component {
public:
    engine::Ref<engine::Animator> anim1, anim2; // enabled when the pad fires
    uint32_t whatToHit = 0;                     // layer mask of what fires the pad

    static constexpr float kRadius = 0.5f;      // metres around the pad's position
    static constexpr float kForce = 200000;     // newtons for one physics step

    const engine::FieldTable& fields() const override;
    void update() override;

    /// True when something on whatToHit, other than the pad itself, is within kRadius.
    bool touched() const;

private:
    bool wasTouched_ = false;
};
