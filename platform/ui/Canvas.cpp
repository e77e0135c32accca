/*
 * Registers canvases with the UI system and works out how many screen pixels one canvas unit
 * covers. canvasSize divides the screen by that factor and rootPlacement turns the result into the
 * rectangle from which RectLayout places every widget below. Nothing is cached, so a changed
 * screen size or setting counts on the next call.
 */
#include "platform/ui/Canvas.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"
#include "platform/core/GameObject.h"
#include "platform/ui/UiSystem.h"

#include <cmath>

namespace engine {

const FieldTable& Canvas::fields() const {
    static const auto table = FieldTable::of<Canvas>(
        {
            field("scaleMode", &Canvas::scaleMode),
            field("referenceResolution", &Canvas::referenceResolution),
            field("matchWidthOrHeight", &Canvas::matchWidthOrHeight),
            field("constantScaleFactor", &Canvas::constantScaleFactor),
            field("sortingOrder", &Canvas::sortingOrder),
        },
        &Component::fields());
    return table;
}

void Canvas::onEnable() {
    if (UiSystem* ui = UiSystem::current()) ui->registerCanvas(this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = UiSystem::current()) ui->unregisterCanvas(this);
}

float Canvas::scaleFactor(const Vector2& screen) const {
    // Both ratios below must be positive for log2, so an empty screen or reference size falls back
    // to the constant factor. A factor of zero or less becomes 1, as canvasSize divides by the
    // result.
    if (scaleMode == CanvasScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0 ||
        screen.x <= 0 || screen.y <= 0) {
        return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
    }
    // Blend in log space so that a screen twice as wide and half as high
    // keeps the scale at 1 when matching halfway.
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    const float match = matchWidthOrHeight < 0 ? 0 : (matchWidthOrHeight > 1 ? 1 : matchWidthOrHeight);
    // With reference 800x600, screen 1600x600 and match 0.5, the logs are 1 and 0, the blend is
    // 0.5 and the scale about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

Vector2 Canvas::canvasSize(const Vector2& screen) const {
    const float s = scaleFactor(screen);
    return {screen.x / s, screen.y / s};
}

RectPlacement Canvas::rootPlacement(const Vector2& screen) const {
    const Vector2 size = canvasSize(screen);
    RectPlacement out;
    out.local = {0, 0, size.x, size.y};
    return out;
}

bool Canvas::isRoot() const {
    for (const GameObject* o = gameObject()->parent(); o; o = o->parent()) {
        if (o->getComponent<Canvas>()) return false;
    }
    return true;
}

Canvas* Canvas::rootOf(const GameObject& object) {
    Canvas* found = nullptr;
    for (const GameObject* o = &object; o; o = o->parent()) {
        // No early exit: each canvas higher up replaces the one found, so the outermost wins.
        if (auto* c = o->getComponent<Canvas>()) found = c;
    }
    return found;
}

} // namespace engine
