#pragma once
// An axis-aligned rectangle in UI space: canvas units or screen pixels, +y up.
#include "platform/math/Vector2.h"

namespace engine {

struct UiRect {
    float x = 0;       // left edge
    float y = 0;       // bottom edge
    float width = 0;
    float height = 0;

    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    /// The point at normalised coordinates (0,0 bottom-left .. 1,1 top-right).
    constexpr Vector2 pointAt(const Vector2& normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }
    /// True when the point lies inside or on the edge.
    constexpr bool contains(const Vector2& p) const { return p.x >= x && p.x <= xMax() && p.y >= y && p.y <= yMax(); }
};

} // namespace engine
