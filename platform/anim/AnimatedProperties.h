#pragma once
// How a clip reaches values that live outside the transform (a widget's colour,
// a material's alpha) without anim depending on ui or render: a component that
// wants them animated also derives from AnimatedProperties and names its floats.
//
//     class Image : public Component, public AnimatedProperties {
//         int findAnimatedProperty(std::string_view n) const override { return n == "color.a" ? 0 : -1; }
//         ...
//     };
#include <string_view>

namespace engine {

class AnimatedProperties {
public:
    virtual ~AnimatedProperties() = default;
    /// The index of a named float ("color.a"), or -1 when this component has none of that name.
    virtual int findAnimatedProperty(std::string_view name) const = 0;
    /// The current value of the property at that index.
    virtual float animatedProperty(int index) const = 0;
    /// Writes the property at that index.
    virtual void setAnimatedProperty(int index, float value) = 0;
};

/// A colour as four named floats "<prefix>.r/g/b/a": index 0..3 or -1. For AnimatedProperties implementations.
int colorChannelIndex(std::string_view name, std::string_view prefix = "color");

} // namespace engine
