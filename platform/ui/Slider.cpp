/*
 * Holds a value within a range and mirrors it in the anchors of the fill and handle. Code and
 * drags both end in setValue, which constrains the value, moves the visuals and then tells the
 * listeners. A drag first turns the pointer's pixel position into a fraction of the slider's own
 * screen rectangle.
 */
#include "platform/ui/Slider.h"

#include "platform/core/FieldTable.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiFieldCodecs.h"

#include <algorithm>
#include <cmath>

namespace engine {

const FieldTable& Slider::fields() const {
    // The range is copied as it stands, before the value it constrains.
    static const auto table = FieldTable::of<Slider>(
        {
            field("fillRect", &Slider::fillRect),
            field("handleRect", &Slider::handleRect),
            field("direction", &Slider::direction),
            field("minValue", &Slider::min_),
            field("maxValue", &Slider::max_),
            field("wholeNumbers", &Slider::whole_),
            field("value", &Slider::value, &Slider::setValue),
            copyOnly("listeners", &Slider::listeners_),
        },
        &Selectable::fields());
    return table;
}

void Slider::awake() {
    Selectable::awake();
    // setValue returns early when the value is unchanged, so a slider left at its starting value
    // gets its visuals placed here.
    refreshVisuals();
}

float Slider::constrain(float v) const {
    // NaN fails every comparison and would pass through the clamp.
    if (std::isnan(v)) v = min_;
    // std::clamp needs its bounds in order, so a reversed range is sorted first.
    v = std::clamp(v, std::min(min_, max_), std::max(min_, max_));
    return whole_ ? std::round(v) : v;
}

void Slider::setRange(float minValue, float maxValue) {
    min_ = minValue;
    max_ = maxValue;
    setValue(value_);
    // Needed even when the value stays the same: 0.5 is half of 0..1 but a quarter of 0..2.
    refreshVisuals();
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    setValue(value_);
}

void Slider::setValue(float value) {
    const float v = constrain(value);
    if (v == value_) return;
    value_ = v;
    refreshVisuals();
    // Iterates over a copy, so a listener may add another one without invalidating the loop.
    for (const auto& listener : std::vector(listeners_)) listener(value_);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero; it reads as the start.
    if (max_ == min_) return 0;
    return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * t);
}

void Slider::pointerDown(const PointerEventData& event) {
    Selectable::pointerDown(event);
    if (isInteractable()) dragTo(event.position);
}

void Slider::pointerMove(const PointerEventData& event) {
    if (isInteractable() && isPressed()) dragTo(event.position);
}

void Slider::dragTo(const Vector2& screenPosition) {
    const auto* layout = gameObject()->getComponent<RectLayout>();
    const auto rect = layout ? layout->screenRect() : std::nullopt;
    if (!rect || rect->width <= 0) return;
    float t = (screenPosition.x - rect->x) / rect->width;
    // Mirrors the fraction: a pointer a quarter of the way from the left gives 0.75.
    if (direction == SliderDirection::RightToLeft) t = 1 - t;
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f));
}

void Slider::refreshVisuals() {
    const float t = normalizedValue();
    const bool ltr = direction == SliderDirection::LeftToRight;
    if (RectLayout* fill = fillRect.get()) {
        // The fill grows from the starting side: at t = 0.25 it spans 0 to 0.25 left to right, or
        // 0.75 to 1 right to left.
        fill->anchorMin.x = ltr ? 0 : 1 - t;
        fill->anchorMax.x = ltr ? t : 1;
    }
    if (RectLayout* handle = handleRect.get()) {
        handle->anchorMin.x = handle->anchorMax.x = ltr ? t : 1 - t;
    }
}

} // namespace engine
