#pragma once
// A button: click listeners (pointer down and up over it), and pointer down /
// up listeners for buttons that act while held (throttle, lean).
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

namespace engine {

class Button : public Selectable {
public:
    UiEvent onClick;
    UiEvent onPointerDown;
    UiEvent onPointerUp;

    /// The settings and the listeners (their targets inside a template follow its copy).
    const FieldTable& fields() const override;

    void pointerDown(const PointerEventData& event) override;
    void pointerUp(const PointerEventData& event) override;
    void pointerClick(const PointerEventData& event) override;
};

} // namespace engine
