#pragma once
// Lets clips animate a UI widget's look: put it beside the widget and a clip's
// "color.r/g/b/a" curves drive the widget's colour, and "alpha" the CanvasGroup
// of the same object (a whole panel fading in). Holds nothing of its own.
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Component.h"

namespace engine {

class WidgetPropertyBinding : public Component, public AnimatedProperties {
public:
    /// 0..3 for the colour channels (needs a widget), 4 for "alpha" (needs a CanvasGroup), else -1.
    int findAnimatedProperty(std::string_view name) const override;
    float animatedProperty(int index) const override;
    void setAnimatedProperty(int index, float value) override;
};

} // namespace engine
