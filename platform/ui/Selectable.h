#pragma once
// Base of widgets that react to pointers (Button, Slider). Pointer events
// reach the nearest Selectable at or above the widget that was hit; a
// non-interactable one swallows them (nothing behind it reacts either).
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEventData.h"

namespace engine {

struct SelectableColors {
    Color normal = Color::white();
    Color pressed{0.78f, 0.78f, 0.78f, 1};
    Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
public:
    Ref<Graphic> targetGraphic;   // tinted by the state; the object's own graphic when unset
    SelectableColors colors;

    Selectable() = default;
    /// The settings; a copy starts released whatever the original's pointers do.
    const FieldTable& fields() const override;

    /// Picks the object's own graphic when no target is set.
    void awake() override;
    /// Shows the tint of the current state; disabling also lets go of every pointer.
    void onEnable() override;
    void onDisable() override;
    /// Follows canvas groups above, whose flags may change at any time.
    void update() override;

    /// The widget's own flag.
    bool interactable() const { return interactable_; }
    /// Turns reacting to pointers on or off (off shows the disabled tint).
    void setInteractable(bool interactable);
    /// Enabled, interactable and allowed by every canvas group above.
    bool isInteractable() const;
    /// True while at least one pointer holds it.
    bool isPressed() const { return pressCount_ > 0; }

    // Called by the UI system, in this order for one pointer: down, moves, up, then click
    // when the pointer came up over this widget.
    /// A pointer went down on it.
    virtual void pointerDown(const PointerEventData& event);
    /// A pointer that went down on it moved.
    virtual void pointerMove(const PointerEventData& event);
    /// That pointer came up (or was cancelled), wherever it is now.
    virtual void pointerUp(const PointerEventData& event);
    /// That pointer came up over it.
    virtual void pointerClick(const PointerEventData& event);

protected:
    /// Applies the tint of the current state to the target graphic.
    void refreshTint();

private:
    bool interactable_ = true;
    int pressCount_ = 0;  // pointers holding it (multi-touch)
};

} // namespace engine
