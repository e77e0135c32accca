#pragma once
// On each skid-mark decal: fades its own copy of the decal's material a
// little every frame and removes the decal after its lifetime.
#include "platform/core/Component.h"
#include "platform/core/FieldTable.h"
#include "platform/math/Color.h"

namespace engine {
class Material;
}

class SkidMarksDestr : public engine::Component {
public:
    int destoryThisTime = 3;          // seconds the decal lives
    float alphaFade = 0.001f;         // alpha taken off each frame
    engine::Color color = engine::Color::black();
    engine::Material* skidMat = nullptr; // the decal's own material, found at creation

    const engine::FieldTable& fields() const override;
    /// Finds the material and schedules the removal.
    void start() override;
    /// Takes alphaFade off the material's alpha (colour unchanged).
    void update() override;
};
