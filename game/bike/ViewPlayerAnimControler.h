#pragma once
// On the garage's rider model: idles while the garage panel is hidden and
// passes its pose number to its animator, every frame the menu is running.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/core/Ref.h"

namespace engine {
class Animator;
}

class ViewPlayerAnimControler : public engine::Component {
public:
    engine::Ref<engine::Animator> anim; // its own animator, found at creation
    int number = 1;                     // the animator's integer "number"

    const engine::FieldTable& fields() const override;
    void awake() override;
    /// "isIdle" = the garage panel is hidden; "number" = number.
    void update() override;
};
