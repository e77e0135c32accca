#pragma once
// A slider: a value between a minimum and a maximum (optionally whole
// numbers), shown by stretching a fill rectangle, set by code or by dragging
// across the slider's own rectangle.
#include "platform/core/Ref.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/Selectable.h"

#include <functional>
#include <vector>

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft };

class Slider : public Selectable {
public:
    Ref<RectLayout> fillRect;    // its anchors follow the value; may be empty
    Ref<RectLayout> handleRect;  // its anchors sit at the value; may be empty
    SliderDirection direction = SliderDirection::LeftToRight;

    /// Places the fill and handle for the starting value.
    /// The settings and value listeners; a copy starts released.
    const FieldTable& fields() const override;
    void awake() override;

    /// The range and whether values are rounded to whole numbers.
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// Sets the range; the value is clamped into it.
    void setRange(float minValue, float maxValue);
    /// Moves one end of the range.
    void setMinValue(float v) { setRange(v, max_); }
    void setMaxValue(float v) { setRange(min_, v); }
    /// Rounds the value (and every later one) to whole numbers.
    void setWholeNumbers(bool whole);

    /// The current value, always inside the range.
    float value() const { return value_; }
    /// Sets the value, clamped to the range (a NaN reads as the minimum); listeners hear a change.
    void setValue(float value);
    /// The value as 0..1 of the range.
    float normalizedValue() const;
    /// Sets the value from 0..1 of the range.
    void setNormalizedValue(float t);
    /// Called with the new value after every change.
    void addValueListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void pointerDown(const PointerEventData& event) override;
    void pointerMove(const PointerEventData& event) override;

private:
    float constrain(float v) const;
    void dragTo(const Vector2& screenPosition);
    void refreshVisuals();

    float min_ = 0;
    float max_ = 1;
    bool whole_ = false;
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

} // namespace engine
