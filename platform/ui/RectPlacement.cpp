/*
 * Maps two opposite corners to canvas units and sorts them, so width and height never come out
 * negative.
 */
#include "platform/ui/RectPlacement.h"

#include <algorithm>

namespace engine {

UiRect RectPlacement::canvasRect() const {
    const Vector2 a = toCanvas(local.min());
    const Vector2 b = toCanvas(local.max());
    const Vector2 lo = Vector2::min(a, b);
    const Vector2 hi = Vector2::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace engine
