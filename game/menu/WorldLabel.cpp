/*
 * Projects the target's world point to the screen each frame and converts it from pixels to canvas
 * units to place the label. If the rectangle, target, main camera or root canvas is absent, the
 * label stays as it was.
 */
#include "game/menu/WorldLabel.h"

#include "platform/core/FieldTable.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectLayout.h"
#include "platform/ui/UiSystem.h"

void WorldLabel::lateUpdate() {
    auto* rect = gameObject()->getComponent<engine::RectLayout>();
    const engine::GameObject* followed = target.get();
    const engine::Camera* camera = engine::Camera::main();
    const engine::Canvas* canvas = engine::Canvas::rootOf(*gameObject());
    if (!rect || !followed || !camera || !canvas) return;
    const engine::Vector2 screen = engine::UiSystem::screenSize();
    const engine::Vector3 at = camera->worldToScreenPoint(followed->transform().position() + offset, screen.x, screen.y);
    const bool inFront = at.z > 0;
    // Only the graphics are switched, not the object: an inactive object would get no lateUpdate
    // and could not show itself again.
    for (engine::Graphic* graphic : gameObject()->getComponents<engine::Graphic>()) graphic->setEnabled(inFront);
    if (!inFront) return;
    const float scale = canvas->scaleFactor(screen);
    // Guards the divisions below against a canvas with no usable scale.
    if (scale <= 0) return;
    // The label's parent fills the canvas: anchored at its bottom-left, canvas units from there.
    rect->setAnchors({0, 0});
    // At a scale of 2, the screen point (600, 400) becomes (300, 200) in canvas units.
    rect->anchoredPosition = {at.x / scale, at.y / scale};
}

const engine::FieldTable& WorldLabel::fields() const {
    using engine::field;
    static const auto table = engine::FieldTable::of<WorldLabel>(
        {field("target", &WorldLabel::target), field("offset", &WorldLabel::offset)}, &Component::fields());
    return table;
}
