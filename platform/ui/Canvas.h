#pragma once
// The root of a UI tree, drawn over the 3D view. It maps canvas units to
// screen pixels: either one to one times a fixed factor, or scaled from a
// reference resolution, blending between matching the width and the height.
#include "platform/core/Component.h"
#include "platform/ui/RectPlacement.h"

namespace engine {

enum class CanvasScaleMode {
    ConstantPixelSize,  // constantScaleFactor pixels per canvas unit
    ScaleWithScreenSize,
};

class Canvas : public Component {
public:
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{800, 600};  // pixels the layout was made for
    float matchWidthOrHeight = 0;           // 0 follows the width, 1 the height, between: a blend
    float constantScaleFactor = 1;          // pixels per canvas unit in ConstantPixelSize mode
    int sortingOrder = 0;                   // higher canvases draw on top

    /// Joins / leaves the UI system's draw and hit testing.
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    void onEnable() override;
    void onDisable() override;

    /// Pixels per canvas unit on a screen of this size (pixels).
    float scaleFactor(const Vector2& screen) const;
    /// The canvas size in canvas units on a screen of this size.
    Vector2 canvasSize(const Vector2& screen) const;
    /// The canvas's own rect (origin bottom-left) as the root of its tree.
    RectPlacement rootPlacement(const Vector2& screen) const;
    /// False when another canvas above it in the hierarchy takes over (a nested canvas draws with its parent).
    bool isRoot() const;
    /// The root canvas an object is drawn in, or nullptr.
    static Canvas* rootOf(const GameObject& object);
};

} // namespace engine
