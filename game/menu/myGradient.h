#pragma once
// A vertical colour gradient on a widget: each vertex takes the colour between
// bottomColor at the widget's lowest vertex and topColor at its highest, by its
// height between them. It replaces the widget's own vertex colours; a widget
// whose vertices all lie at one height has no gradient to show and keeps its
// colours.
#include "platform/math/Color32.h"
#include "platform/ui/MeshEffect.h"

class myGradient : public engine::MeshEffect {
public:
    engine::Color32 topColor{255, 255, 255, 255};
    engine::Color32 bottomColor{0, 0, 0, 255};

    void modifyMesh(engine::UiMesh& mesh) override;
    const engine::FieldTable& fields() const override;
};
