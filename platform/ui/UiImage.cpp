/*
 * Builds the triangles of an image widget inside its local rectangle. populateMesh picks one
 * route: a filled image, whatever its shape, goes to the radial or linear builder, and anything
 * else to addSimple, which emits a quad or an outline. Curved outlines and radial wedges become
 * triangles in addPolygonFan. Texture coordinates come from vertexAt, which measures against the
 * whole rectangle, so a partial fill uncovers part of the sprite instead of squeezing it.
 */
#include "platform/ui/UiImage.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"
#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kCornerSegments = 6;   // per rounded corner
constexpr int kEllipseSegments = 48;

// A point on the border of the square [-1, 1]^2 in the direction of `degrees`.
Vector2 squareBorder(float degrees) {
    const float r = degrees * kPi / 180.0f;
    const float c = std::cos(r), s = std::sin(r);
    // Dividing by the larger component puts the point on a side: 45 degrees gives (1, 1). The
    // divisor never falls below about 0.707.
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

float originAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return 90;
    case FillOrigin::Left: return 180;
    case FillOrigin::Bottom: return 270;
    }
    return 270;
}

} // namespace

const FieldTable& UiImage::fields() const {
    // fillAmount is registered as a getter and setter pair, so writes through the table are
    // clamped as well.
    static const auto table = FieldTable::of<UiImage>(
        {
            field("sprite", &UiImage::sprite),
            field("shape", &UiImage::shape),
            field("cornerRadius", &UiImage::cornerRadius),
            field("imageType", &UiImage::type), // "type" names the component in an entry
            field("fillMethod", &UiImage::fillMethod),
            field("fillOrigin", &UiImage::fillOrigin),
            field("fillClockwise", &UiImage::fillClockwise),
            field("fillAmount", &UiImage::fillAmount, &UiImage::setFillAmount),
        },
        &Graphic::fields());
    return table;
}

void UiImage::setFillAmount(float amount) {
    // clamp would let a NaN through, since its comparisons are all false, so NaN is caught first.
    fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

std::shared_ptr<Texture> UiImage::texture() const {
    return sprite ? sprite->texture() : nullptr;
}

UiVertex UiImage::vertexAt(const UiRect& rect, const Vector2& p) const {
    const UiRect uv = sprite ? sprite->uv() : UiRect{0, 0, 1, 1};
    const float nx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    const float ny = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    // Rect y runs upwards but v runs downwards, hence 1 - ny: the bottom edge (ny = 0) gets uv.y +
    // uv.height.
    return {p, color.toColor32(), {uv.x + nx * uv.width, uv.y + (1 - ny) * uv.height}};
}

void UiImage::populateMesh(UiMesh& mesh, const UiRect& rect) const {
    if (rect.width <= 0 || rect.height <= 0) return;
    if (type == ImageType::Filled) {
        if (fillMethod == FillMethod::Radial360) addRadialFill(mesh, rect);
        else addLinearFill(mesh, rect);
        return;
    }
    addSimple(mesh, rect);
}

void UiImage::addSimple(UiMesh& mesh, const UiRect& rect) const {
    std::vector<Vector2> outline;
    if (shape == ImageShape::Ellipse) {
        const Vector2 c = rect.center();
        for (int i = 0; i < kEllipseSegments; ++i) {
            const float a = 2 * kPi * static_cast<float>(i) / kEllipseSegments;
            outline.push_back({c.x + std::cos(a) * rect.width / 2, c.y + std::sin(a) * rect.height / 2});
        }
    } else if (shape == ImageShape::RoundedRectangle && cornerRadius > 0) {
        // The radius is capped at half the shorter side so that neighbouring corners cannot
        // overlap: 30 on a 100 by 20 rectangle becomes 10.
        const float r = std::min({cornerRadius, rect.width / 2, rect.height / 2});
        const Vector2 centres[4] = {{rect.xMax() - r, rect.yMax() - r}, {rect.x + r, rect.yMax() - r},
                                    {rect.x + r, rect.y + r}, {rect.xMax() - r, rect.y + r}};
        for (int corner = 0; corner < 4; ++corner) {
            // The inclusive bound gives a corner seven points over its full quarter turn; the
            // straight sides come from joining one corner to the next.
            for (int i = 0; i <= kCornerSegments; ++i) {
                const float a = kPi / 2 * (static_cast<float>(corner) + static_cast<float>(i) / kCornerSegments);
                outline.push_back({centres[corner].x + std::cos(a) * r, centres[corner].y + std::sin(a) * r});
            }
        }
    } else {
        mesh.addQuad(vertexAt(rect, rect.min()), vertexAt(rect, {rect.x, rect.yMax()}), vertexAt(rect, rect.max()),
                     vertexAt(rect, {rect.xMax(), rect.y}));
        return;
    }
    addPolygonFan(mesh, rect, outline, true);
}

// Joins neighbouring outline points to the rectangle's centre. The outline is appended in one run,
// so point i has index first + i. `closed` also joins the last point to the first; a radial wedge
// leaves that gap open.
void UiImage::addPolygonFan(UiMesh& mesh, const UiRect& rect, const std::vector<Vector2>& outline, bool closed) const {
    if (outline.size() < 2) return;
    const uint32_t centre = mesh.addVertex(vertexAt(rect, rect.center()));
    const uint32_t first = mesh.addVertex(vertexAt(rect, outline[0]));
    for (size_t i = 1; i < outline.size(); ++i) {
        mesh.addVertex(vertexAt(rect, outline[i]));
        mesh.addTriangle(centre, first + static_cast<uint32_t>(i - 1), first + static_cast<uint32_t>(i));
    }
    if (closed) mesh.addTriangle(centre, first + static_cast<uint32_t>(outline.size() - 1), first);
}

void UiImage::addLinearFill(UiMesh& mesh, const UiRect& rect) const {
    if (fillAmount_ <= 0) return;
    UiRect part = rect;
    if (fillMethod == FillMethod::Horizontal) {
        part.width = rect.width * fillAmount_;
        // Growth starts at the left unless the origin is Right: a width of 200 filled to 0.25 from
        // the right gives 50 units starting at xMax - 50.
        if (fillOrigin == FillOrigin::Right) part.x = rect.xMax() - part.width;
    } else {
        part.height = rect.height * fillAmount_;
        if (fillOrigin == FillOrigin::Top) part.y = rect.yMax() - part.height;
    }
    mesh.addQuad(vertexAt(rect, part.min()), vertexAt(rect, {part.x, part.yMax()}), vertexAt(rect, part.max()),
                 vertexAt(rect, {part.xMax(), part.y}));
}

void UiImage::addRadialFill(UiMesh& mesh, const UiRect& rect) const {
    // Leaving here at zero also keeps the divisions by sweep below defined.
    if (fillAmount_ <= 0) return;
    if (fillAmount_ >= 1) {
        mesh.addQuad(vertexAt(rect, rect.min()), vertexAt(rect, {rect.x, rect.yMax()}), vertexAt(rect, rect.max()),
                     vertexAt(rect, {rect.xMax(), rect.y}));
        return;
    }
    // The sweep is measured in the unit square, so a quarter fill always ends
    // on a rectangle corner's diagonal neighbour whatever the aspect ratio.
    const float start = originAngle(fillOrigin);
    // Angles run counter-clockwise, so a clockwise fill has a negative sweep.
    const float sweep = 360.0f * fillAmount_ * (fillClockwise ? -1.0f : 1.0f);
    std::vector<float> angles{start};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        for (float turn : {-720.0f, -360.0f, 0.0f, 360.0f}) {
            // t is how far along the sweep a corner lies. Corners inside the sweep must be outline
            // points, or the fan would cut straight across them. From Top (90) clockwise to 0.25
            // the sweep is -90, so corner 45 has t = 0.5 and the outline is 90, 45, 0. A corner at
            // t = 1 is left out because the end angle is pushed separately.
            const float t = (corner + turn - start) / sweep;
            if (t > 0 && t < 1) angles.push_back(corner + turn);
        }
    }
    // Dividing by the signed sweep sorts along the sweep in either direction; the start angle
    // stays first.
    std::sort(angles.begin() + 1, angles.end(), [&](float a, float b) { return (a - start) / sweep < (b - start) / sweep; });
    angles.erase(std::unique(angles.begin(), angles.end()), angles.end());
    angles.push_back(start + sweep);
    const Vector2 c = rect.center();
    std::vector<Vector2> outline;
    for (float a : angles) {
        const Vector2 s = squareBorder(a);
        outline.push_back({c.x + s.x * rect.width / 2, c.y + s.y * rect.height / 2});
    }
    addPolygonFan(mesh, rect, outline, false);
}

} // namespace engine
