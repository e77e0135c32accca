#pragma once
// An explosive crate. The rider's touch sets isDestroy; 1.5 s later the crate
// goes, leaving its blast (a template of flash, debris and sound, when the
// level gives one) where it stood. It asks for that once: a crate that asked on
// every frame would fill the engine's removal list while it waits.
#include "game/bike/Explosive.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class TNTScripts : public Explosive {
public:
    bool isDestroy = false;                  // set by the rider's contact rules
    engine::Ref<engine::GameObject> blast;   // made at the crate's place when it goes; may be empty

    static constexpr float kFuseSeconds = 1.5f;

    const engine::FieldTable& fields() const override;
    void update() override;
    /// The rider's touch: the fuse is lit.
    void arm() override { isDestroy = true; }
    const engine::MethodTable& methods() const override;

    /// The crate goes now, leaving its blast.
    void Explode();

private:
    bool lit_ = false;
};
