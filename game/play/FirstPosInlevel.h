#pragma once
// The level's start point: when the level is made it tells the level play
// controller where a fresh attempt begins (position and rotation of `pos`) and
// which depth a respawn keeps.
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class FirstPosInlevel : public engine::Component {
public:
    engine::Ref<engine::GameObject> pos; // set in the level template

    /// Registers `pos` with GameManager::instance (which the controller sets before making the level).
    void onEnable() override;

    const engine::FieldTable& fields() const override;
};
