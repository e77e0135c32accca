#pragma once
// Removes its object DestroyAfter seconds after it starts, when isDestructable
// is set; Destruct removes it at once and may be called directly.
#include "platform/core/Component.h"

class Destroyer : public engine::Component {
public:
    bool isDestructable = false;
    float DestroyAfter = 0; // seconds of scaled time

    const engine::FieldTable& fields() const override;
    const engine::MethodTable& methods() const override;
    void start() override;

    /// Removes the object at the end of this frame.
    void Destruct();
};
