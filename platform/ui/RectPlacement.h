#pragma once
// Where a widget sits: its rectangle in its own coordinates (origin at its
// pivot) and the map from those coordinates to canvas units. The map is a
// scale and an offset: UI objects honour their transform's scale (pop-in
// animations) but not its rotation.
#include "platform/ui/UiRect.h"

namespace engine {

struct RectPlacement {
    UiRect local;                  // canvas units, relative to the pivot, +y up
    Vector2 origin;                // canvas position of the local origin
    Vector2 scale = Vector2::one();

    /// A local point in canvas units.
    constexpr Vector2 toCanvas(const Vector2& p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
    /// The local rectangle in canvas units (a negative scale flips it back to a proper rectangle).
    UiRect canvasRect() const;
};

} // namespace engine
