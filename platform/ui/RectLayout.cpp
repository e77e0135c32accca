/*
 * Turns anchors, pivot, offset and size into actual rectangles. placementOf climbs to the root
 * canvas, then childPlacement applies each layout on the way back down, and canvasRect and
 * screenRect convert the outcome to canvas units and pixels. Everything is recomputed per call, so
 * anchors can be changed at any time without a notification.
 */
#include "platform/ui/RectLayout.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

namespace engine {

const FieldTable& RectLayout::fields() const {
    static const auto table = FieldTable::of<RectLayout>(
        {
            field("anchorMin", &RectLayout::anchorMin),
            field("anchorMax", &RectLayout::anchorMax),
            field("pivot", &RectLayout::pivot),
            field("anchoredPosition", &RectLayout::anchoredPosition),
            field("sizeDelta", &RectLayout::sizeDelta),
        },
        &Component::fields());
    return table;
}

void RectLayout::stretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

Vector2 RectLayout::pivotIn(const UiRect& parentRect) const {
    const Vector2 lo = parentRect.pointAt(anchorMin);
    const Vector2 hi = parentRect.pointAt(anchorMax);
    // The pivot fraction picks the reference point between the anchors: anchors 0 and 1 across a
    // parent from 0 to 800 with pivot 0.25 give x = 200, to which anchoredPosition is added.
    const Vector2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    return reference + anchoredPosition;
}

UiRect RectLayout::rectIn(const UiRect& parentRect) const {
    const Vector2 span = parentRect.pointAt(anchorMax) - parentRect.pointAt(anchorMin);
    const Vector2 size = span + sizeDelta;
    // The origin is the pivot, hence the negative corner: a span of 800 with sizeDelta -20 and
    // pivot 0.5 gives x = -390 and width 780.
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

UiRect RectLayout::rect() const {
    const auto placement = placementOf(*gameObject());
    // Under no canvas there is no parent size, so an empty parent leaves sizeDelta alone as the
    // size.
    return placement ? placement->local : rectIn({0, 0, 0, 0});
}

std::optional<UiRect> RectLayout::canvasRect() const {
    const auto placement = placementOf(*gameObject());
    if (!placement) return std::nullopt;
    return placement->canvasRect();
}

std::optional<UiRect> RectLayout::screenRect() const {
    const Canvas* canvas = Canvas::rootOf(*gameObject());
    const auto inCanvas = canvasRect();
    if (!canvas || !inCanvas) return std::nullopt;
    const float s = canvas->scaleFactor(UiSystem::screenSize());
    return UiRect{inCanvas->x * s, inCanvas->y * s, inCanvas->width * s, inCanvas->height * s};
}

RectPlacement RectLayout::childPlacement(const GameObject& child, const RectPlacement& parent) {
    const auto* layout = child.getComponent<RectLayout>();
    // Without a layout the child takes over the parent's placement whole, and its own transform
    // scale is not applied.
    if (!layout) return parent;
    const Vector3& s = child.transform().localScale();
    const Vector2 pivotPos = layout->pivotIn(parent.local);
    RectPlacement out;
    out.local = layout->rectIn(parent.local);
    // The pivot is in the parent's coordinates, so it goes through the parent's map; this object's
    // own scale then acts around the pivot and does not move it.
    out.origin = parent.toCanvas(pivotPos);
    out.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    return out;
}

std::optional<RectPlacement> RectLayout::placementOf(const GameObject& object) {
    // A nested canvas is not a root and falls through, to be placed like any other child.
    if (const auto* canvas = object.getComponent<Canvas>(); canvas && canvas->isRoot()) {
        return canvas->rootPlacement(UiSystem::screenSize());
    }
    const GameObject* parent = object.parent();
    if (!parent) return std::nullopt;
    const auto parentPlacement = placementOf(*parent);
    if (!parentPlacement) return std::nullopt;
    return childPlacement(object, *parentPlacement);
}

} // namespace engine
