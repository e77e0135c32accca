#pragma once
// Fades and locks a whole panel: its alpha multiplies every widget below it,
// and it can make them non-interactable or let pointers pass through them.
#include "platform/core/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    float alpha = 1;               // 0..1, multiplies the alpha of every widget below
    bool interactable = true;      // false: buttons and sliders below do not react
    bool blocksRaycasts = true;    // false: pointers pass through the widgets below
    bool ignoreParentGroups = false;  // true: groups above this one have no effect below it

    /// True when no enabled group on this object or above it forbids interaction.
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    static bool allowsInteraction(const GameObject& object);
};

} // namespace engine
