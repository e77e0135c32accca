#pragma once
// An image widget: a colour, optionally a sprite, drawn as a rectangle, a
// rounded rectangle or an ellipse, or filled part way (loading bars, timers):
// horizontally, vertically or radially from a chosen origin.
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

#include <memory>
#include <vector>

namespace engine {

enum class ImageShape { Rectangle, RoundedRectangle, Ellipse };
enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

/// Fill origins: Horizontal uses Left/Right, Vertical Bottom/Top, Radial360 all four.
enum class FillOrigin { Left = 0, Right = 1, Bottom = 2, Top = 3 };

class UiImage : public Graphic {
public:
    std::shared_ptr<Sprite> sprite;  // nullptr: plain colour
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 8;          // canvas units, RoundedRectangle only
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = FillOrigin::Left;
    bool fillClockwise = true;       // Radial360: the fill sweeps clockwise from its origin

    /// Fraction shown by a filled image, 0..1.
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    float fillAmount() const { return fillAmount_; }
    /// Sets the fill fraction, clamped to 0..1 (a NaN reads as 0).
    void setFillAmount(float amount);

    void populateMesh(UiMesh& mesh, const UiRect& rect) const override;
    std::shared_ptr<Texture> texture() const override;

private:
    void addPolygonFan(UiMesh& mesh, const UiRect& rect, const std::vector<Vector2>& outline, bool closed) const;
    void addSimple(UiMesh& mesh, const UiRect& rect) const;
    void addLinearFill(UiMesh& mesh, const UiRect& rect) const;
    void addRadialFill(UiMesh& mesh, const UiRect& rect) const;
    UiVertex vertexAt(const UiRect& rect, const Vector2& p) const;

    float fillAmount_ = 1;
};

} // namespace engine
