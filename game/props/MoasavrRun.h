#pragma once
// An animated creature that jumps at a fixed rhythm: the first jump comes
// jumpTime seconds after it starts, then one every 10 s, each raising the
// animation's "isJump" flag for 1 s. Runs on frame time, so it stands still
// while the game is paused.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

class MoasavrRun : public engine::Component {
public:
    engine::Ref<engine::Animator> anim1; // reads the bool "isJump"
    engine::Ref<engine::Animator> anim2; // kept for the scenes that set it
    float jumpTime = 5;                  // seconds until the next jump
    bool isLoadJump = false;             // kept for the scenes that set it

    static constexpr float kJumpEvery = 10;     // seconds between jumps
    static constexpr float kJumpSeconds = 1;    // how long "isJump" stays raised

    const engine::FieldTable& fields() const override;
    void start() override;
    void update() override;

private:
    void setJump(bool jumping) const;
    engine::Routine land();
};
