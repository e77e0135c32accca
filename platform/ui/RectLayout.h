#pragma once
// A widget's rectangle relative to its parent's: anchors (fractions of the
// parent rect), a pivot (fraction of its own rect), the pivot's offset from
// the anchor point and the size beyond the anchors' span. Canvas units, +y up.
#include "platform/core/Component.h"
#include "platform/ui/RectPlacement.h"

#include <optional>

namespace engine {

class RectLayout : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;  // canvas units from the anchor reference point to the pivot
    Vector2 sizeDelta{100, 100};  // canvas units added to the anchors' span

    /// Sets both anchors to one point.
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    void setAnchors(const Vector2& point) { anchorMin = anchorMax = point; }
    /// Stretches over the whole parent with no margin.
    void stretchToParent();

    /// The rectangle inside a parent rectangle, relative to this pivot.
    UiRect rectIn(const UiRect& parentRect) const;
    /// The pivot's position inside a parent rectangle (the parent's own coordinates).
    Vector2 pivotIn(const UiRect& parentRect) const;
    /// This rectangle relative to the pivot, under the current parent and screen.
    UiRect rect() const;
    /// This rectangle in canvas units; nothing when the object is under no canvas.
    std::optional<UiRect> canvasRect() const;
    /// This rectangle in screen pixels (origin bottom-left, +y up); nothing when under no canvas.
    std::optional<UiRect> screenRect() const;

    /// The placement of any object under a canvas (objects without a RectLayout share their parent's rect).
    static std::optional<RectPlacement> placementOf(const GameObject& object);
    /// The placement of a child given its parent's.
    static RectPlacement childPlacement(const GameObject& child, const RectPlacement& parent);
};

} // namespace engine
