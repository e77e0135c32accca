#pragma once
// A filled bar's value (0..1) while the UI toolkit's filled image is not yet
// in the build; same fillAmount()/setFillAmount() as that image, so the
// loading scripts switch to it by changing the field's type.
#include "platform/core/Component.h"

#include <algorithm>
#include <cmath>

class BarFill : public engine::Component {
public:
    /// Fraction shown, 0..1.
    float fillAmount() const { return fillAmount_; }
    /// Sets the fraction, clamped to 0..1 (NaN reads as 0).
    void setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

private:
    float fillAmount_ = 1;
};
