/*
 * Checks the slider and image widgets through the fixture's scene and through generated meshes.
 * The slider tests set ranges and values or drive a finger, then compare the value, the fill's
 * size and what a listener heard. The image tests need no scene: they ask an image for its
 * triangles in a given rectangle, then measure the covered area and probe single points with the
 * two mesh helpers. Area alone would miss a fill of the right size on the wrong side, so the fill
 * test uses both.
 */
#include "UiTestSupport.h"

#include "platform/ui/Slider.h"

#include <cmath>
#include <limits>

using namespace engine;
using ui_test::UiFixture;

namespace {

class WidgetTest : public UiFixture {};

TEST_F(WidgetTest, SliderValueIsClampedAndRounded) {
    struct Case {
        float min, max;
        bool whole;
        float set;
        float expected;
        const char* name;
    };
    // NaN compares false with everything, so a plain less-than or greater-than clamp would let it
    // through; it has its own row for that reason.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        {0, 1, false, 0.25f, 0.25f, "inside the range"},
        {0, 1, false, 1.5f, 1, "above the maximum"},
        {0, 1, false, -3, 0, "below the minimum"},
        {0, 10, true, 3.4f, 3, "whole numbers round down"},
        {0, 10, true, 3.6f, 4, "whole numbers round up"},
        {0, 10, true, 12.7f, 10, "whole numbers clamp too"},
        {-100, 0, false, -250, -100, "a negative range"},
        {0, 1, false, nan, 0, "NaN reads as the minimum"},
        {5, 5, false, 7, 5, "an empty range holds its one value"},
    };
    Slider* slider = box("Slider", 100, 100, 200, 20)->addComponent<Slider>();
    for (const Case& c : cases) {
        // One slider serves all rows, so the range and rounding must be in place before the value:
        // -250 set while the previous row's 0 to 10 still held would be clamped to 0, not -100.
        slider->setRange(c.min, c.max);
        slider->setWholeNumbers(c.whole);
        slider->setValue(c.set);
        EXPECT_FLOAT_EQ(slider->value(), c.expected) << c.name;
    }
}

TEST_F(WidgetTest, SliderFillFollowsTheValueAndListenersHearChanges) {
    GameObject* track = box("Progress", 100, 100, 200, 20);
    GameObject* fillObject = GameObject::create("Fill", &track->transform());
    auto* fill = fillObject->addComponent<RectLayout>();
    fill->stretchToParent();
    auto* slider = track->addComponent<Slider>();
    slider->fillRect = fill;
    std::vector<float> heard;
    // Added before the first setRange, so the final list also proves that widening the range
    // around an unchanged value calls nobody.
    slider->addValueListener([&](float v) { heard.push_back(v); });
    slider->setRange(0, 400);  // the progress bar: maximum = distance to the finish
    slider->setValue(100);
    // 100 of 400 is 0.25, and 0.25 of the 200 unit track is 50; the height stays at the track's
    // 20.
    EXPECT_EQ(fill->canvasRect()->size(), Vector2(50, 20)) << "a quarter of the track";
    slider->setValue(100);
    // The value 100 no longer fits and becomes 50, which is now the maximum, so the fill spans all
    // 200 units and the listener hears 50.
    slider->setMaxValue(50);
    EXPECT_FLOAT_EQ(slider->value(), 50) << "shrinking the range pulls the value in";
    EXPECT_EQ(fill->canvasRect()->size(), Vector2(200, 20));
    EXPECT_EQ(heard, (std::vector<float>{100, 50})) << "no call when the value stays";
}

TEST_F(WidgetTest, DraggingASliderSetsTheValueFromThePointer) {
    auto* slider = box("Volume", 100, 100, 200, 20)->addComponent<Slider>();
    // The slider's own object has no image for a pointer to hit; this child covers the same area,
    // so the press lands on it and has to reach the slider above.
    box("Volume/Back", 0, 0, 200, 20, slider->gameObject())->addComponent<UiImage>();
    slider->setRange(0, 10);
    slider->setWholeNumbers(true);
    // The track runs from x = 100 to 300, so 150 is 50 / 200 = 0.25 along: 2.5 on a range of 10,
    // which rounds up to 3.
    down(1, {150, 110});
    EXPECT_FLOAT_EQ(slider->value(), 3) << "a quarter along, rounded";
    move(1, {400, 110});
    EXPECT_FLOAT_EQ(slider->value(), 10) << "past the end clamps";
    up(1, {400, 110});
    slider->setInteractable(false);
    // The track's left end would give 0 if the tap counted, so a value still at 10 shows it was
    // ignored.
    tap(1, {100, 110});
    EXPECT_FLOAT_EQ(slider->value(), 10) << "a non-interactable slider ignores pointers";
}

// Area covered by the mesh's triangles, and whether a point lies in one of them.
float meshArea(const UiMesh& mesh) {
    float area = 0;
    const auto v = mesh.triangleVertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        // Half the cross product of two edges, taken as absolute so that winding order does not
        // matter. Overlapping triangles are counted twice, which pushes the sum above the expected
        // area.
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

bool meshCovers(const UiMesh& mesh, const Vector2& p) {
    const auto v = mesh.triangleVertices();
    for (size_t i = 0; i + 2 < v.size(); i += 3) {
        const Vector2 a = v[i].position, b = v[i + 1].position, c = v[i + 2].position;
        const float d1 = (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
        const float d2 = (p.x - c.x) * (b.y - c.y) - (b.x - c.x) * (p.y - c.y);
        const float d3 = (p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y);
        // The point is outside a triangle only when it lies on different sides of its edges, so
        // either winding works. A zero means on the edge's line and counts for neither side:
        // border points are covered, and probes should stay clear of fill edges.
        const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

TEST_F(WidgetTest, FilledImagesCoverTheirFillAmount) {
    struct Case {
        FillMethod method;
        FillOrigin origin;
        bool clockwise;
        float amount;
        float expectedArea;  // fraction of the rectangle
        Vector2 inside, outside;  // points as fractions of the rectangle
        const char* name;
    };
    const std::vector<Case> cases{
        {FillMethod::Horizontal, FillOrigin::Left, true, 0.25f, 0.25f, {0.2f, 0.5f}, {0.3f, 0.5f}, "left quarter"},
        {FillMethod::Horizontal, FillOrigin::Right, true, 0.25f, 0.25f, {0.8f, 0.5f}, {0.7f, 0.5f}, "right quarter"},
        {FillMethod::Vertical, FillOrigin::Bottom, true, 0.5f, 0.5f, {0.5f, 0.4f}, {0.5f, 0.6f}, "lower half"},
        {FillMethod::Horizontal, FillOrigin::Left, true, 7, 1, {0.99f, 0.5f}, {2, 2}, "over 1 clamps to full"},
        {FillMethod::Horizontal, FillOrigin::Left, true, -1, 0, {2, 2}, {0.01f, 0.5f}, "below 0 clamps to empty"},
        {FillMethod::Radial360, FillOrigin::Top, true, 0.25f, 0.25f, {0.75f, 0.75f}, {0.25f, 0.75f},
         "a clockwise quarter from the top is the top-right quadrant"},
        {FillMethod::Radial360, FillOrigin::Top, false, 0.25f, 0.25f, {0.25f, 0.75f}, {0.75f, 0.75f},
         "counter-clockwise: the top-left quadrant"},
        {FillMethod::Radial360, FillOrigin::Bottom, true, 0.5f, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f},
         "clockwise half from the bottom is the left half"},
        {FillMethod::Radial360, FillOrigin::Right, true, 0.125f, 0.125f, {0.9f, 0.4f}, {0.9f, 0.6f},
         "an eighth from the right ends on the bottom-right corner"},
        {FillMethod::Radial360, FillOrigin::Left, true, 0.75f, 0.75f, {0.75f, 0.25f}, {0.25f, 0.25f},
         "three quarters from the left leaves the bottom-left quadrant"},
    };
    // The eighth from the right shows the difference: a sweep to the corner covers 2500 of 20000,
    // or 0.125, while a true 45 degrees on this rectangle would cover 3750, or 0.1875.
    const UiRect rect{-100, -50, 200, 100};  // wider than high: the sweep is measured in the unit square
    UiImage image;
    image.type = ImageType::Filled;
    // The image is reused, so each row sets every fill field again; the mesh is new each time, or
    // the areas would add up.
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        image.setFillAmount(c.amount);
        UiMesh mesh;
        image.populateMesh(mesh, rect);
        EXPECT_NEAR(meshArea(mesh) / (rect.width * rect.height), c.expectedArea, 1e-4f) << c.name;
        // An empty fill has no inside point to probe, so its row passes here and relies on the
        // area and the outside point.
        EXPECT_TRUE(meshCovers(mesh, rect.pointAt(c.inside)) || c.expectedArea == 0) << c.name;
        EXPECT_FALSE(meshCovers(mesh, rect.pointAt(c.outside))) << c.name;
    }
}

TEST_F(WidgetTest, ShapesStayInsideTheirRectangle) {
    struct Case {
        ImageShape shape;
        float minArea, maxArea;  // fraction of the rectangle
        const char* name;
    };
    const std::vector<Case> cases{
        {ImageShape::Rectangle, 1, 1, "rectangle"},
        {ImageShape::RoundedRectangle, 0.99f, 0.997f, "rounded corners cut a little"},
        {ImageShape::Ellipse, 0.78f, 0.786f, "ellipse: pi / 4"},
    };
    // With radius 10 the four corners lose (4 - pi) * 100, about 86 of 20000, which leaves 0.9957.
    // Straight segments inside the curve cut slightly more, hence a range and not one number.
    const UiRect rect{0, 0, 200, 100};
    for (const Case& c : cases) {
        UiImage image;
        image.shape = c.shape;
        image.cornerRadius = 10;
        UiMesh mesh;
        image.populateMesh(mesh, rect);
        const float area = meshArea(mesh) / (rect.width * rect.height);
        EXPECT_GE(area, c.minArea) << c.name;
        EXPECT_LE(area, c.maxArea) << c.name;
        // A rectangle is convex, so when all vertices are inside it the triangles between them are
        // too. Points on the border have to count as contained, as the plain rectangle's corners
        // lie there.
        for (const UiVertex& v : mesh.vertices()) EXPECT_TRUE(rect.contains(v.position)) << c.name;
    }
}

} // namespace
