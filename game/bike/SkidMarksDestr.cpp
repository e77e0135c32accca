/*
 * Fades one skid mark and removes it. start() takes the material and schedules the removal of the
 * whole object, then update() lowers the alpha once a frame until that happens.
 */
#include "game/bike/SkidMarksDestr.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

const engine::FieldTable& SkidMarksDestr::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<SkidMarksDestr>(
        {
            field("destoryThisTime", &SkidMarksDestr::destoryThisTime),
            field("alphaFade", &SkidMarksDestr::alphaFade),
            field("color", &SkidMarksDestr::color),
        },
        &Component::fields());
    return table;
}

void SkidMarksDestr::start() {
    // Each decal fades on its own: the material shared by every mark would fade them all at once.
    auto* renderer = gameObject()->getComponentInChildren<engine::MeshRenderer>(true);
    skidMat = renderer ? renderer->material() : nullptr;
    engine::destroy(gameObject(), static_cast<float>(destoryThisTime));
}

void SkidMarksDestr::update() {
    // The step is per frame, not per second: at 60 frames a second the defaults take 180 steps of
    // 0.001, so an alpha of 1 has only come down to about 0.82 when the decal goes.
    if (skidMat) skidMat->color.a -= alphaFade;
}
