#pragma once
// Lets clips animate a 3D object's colour: put it beside a MeshRenderer and a
// clip's "color.r/g/b/a" curves drive that renderer's own material, copied from
// the shared one on the first write so other objects keep theirs.
#include "platform/anim/AnimatedProperties.h"
#include "platform/core/Component.h"

namespace engine {

class MaterialPropertyBinding : public Component, public AnimatedProperties {
public:
    /// 0..3 for the colour channels when a renderer with a material is here, else -1.
    int findAnimatedProperty(std::string_view name) const override;
    float animatedProperty(int index) const override;
    void setAnimatedProperty(int index, float value) override;
};

} // namespace engine
