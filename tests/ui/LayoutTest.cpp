/*
 * Checks how canvas scale, anchors, pivots and parent scale turn layout fields into rectangles.
 * The first test asks the canvas for its scale factor alone, the second follows that factor
 * through to screen pixels, and the third stays in canvas units to watch a child rect follow its
 * parent. The screen size set through UiSystem is shared state, so it has to be in place before a
 * screen rect is read.
 */
#include "UiTestSupport.h"

using namespace engine;
using ui_test::UiFixture;

namespace {

class LayoutTest : public UiFixture {};

TEST_F(LayoutTest, CanvasScaleFollowsReferenceResolution) {
    struct Case {
        Vector2 screen;
        float match;
        float expectedScale;
        const char* name;
    };
    // With match 0 the scale is the width ratio, with 1 the height ratio, and in between their
    // logarithms are blended. For 1600 x 300 the ratios are 2 and 0.5, so log2 gives 1 and -1, the
    // mean is 0 and the scale is 1; a plain average would give 1.25.
    const std::vector<Case> cases{
        {{800, 600}, 0, 1, "the reference size itself"},
        {{1600, 900}, 0, 2, "width matched: twice as wide"},
        {{1600, 900}, 1, 1.5f, "height matched: 1.5 times as high"},
        {{1600, 300}, 0.5f, 1, "halfway in log space: x2 and x0.5 cancel"},
        {{400, 600}, 0, 0.5f, "a narrower screen shrinks the canvas"},
    };
    canvasComponent->referenceResolution = {800, 600};
    for (const Case& c : cases) {
        canvasComponent->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvasComponent->scaleFactor(c.screen), c.expectedScale, 1e-5f) << c.name;
    }
    canvasComponent->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvasComponent->constantScaleFactor = 3;
    EXPECT_FLOAT_EQ(canvasComponent->scaleFactor({1600, 900}), 3) << "constant pixel size ignores the screen";
}

// Anchors and pivots place the rect the same way in canvas units on every
// screen; on screen it scales with the canvas (width matched, 800 x 600 reference).
TEST_F(LayoutTest, AnchorsAndPivotsGiveTheScreenRectOnTwoScreens) {
    struct Case {
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Vector2 screen;
        UiRect expected;  // screen pixels, origin bottom-left
        const char* name;
    };
    // The wider top-left case, step by step: 1600 / 800 gives scale 2, so the anchor sits at (0,
    // 450) in canvas units. The offset puts the pivot, here the rect's top-left corner, at (10,
    // 430), the 50-unit height puts the bottom edge at 380, and doubling gives 20, 760, 200, 100.
    const std::vector<Case> cases{
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {800, 600}, {350, 275, 100, 50}, "centred"},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {1600, 1200}, {700, 550, 200, 100},
         "centred, screen twice as big"},
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {800, 600}, {10, 530, 100, 50}, "top-left corner, inset"},
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {1600, 900}, {20, 760, 200, 100},
         "top-left corner on a wider screen: canvas is 800 x 450 units"},
        {{1, 0}, {1, 0}, {1, 0}, {0, 0}, {80, 80}, {1600, 900}, {1440, 0, 160, 160}, "bottom-right button"},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {800, 600}, {10, 10, 780, 580}, "stretched with margins"},
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 40}, {1600, 900}, {0, 10, 1600, 80}, "bottom bar stretched across"},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {100, 50}, {800, 600}, {300, 250, 100, 50},
         "pivot at the top-right corner sits on the anchor"},
    };
    GameObject* o = GameObject::create("Widget", &canvas->transform());
    auto* r = o->addComponent<RectLayout>();
    // One widget serves every case, so each round must assign all five layout fields or values
    // from the previous case would leak in.
    for (const Case& c : cases) {
        UiSystem::setScreenSize(c.screen);
        r->anchorMin = c.anchorMin;
        r->anchorMax = c.anchorMax;
        r->pivot = c.pivot;
        r->anchoredPosition = c.anchoredPosition;
        r->sizeDelta = c.sizeDelta;
        const auto got = r->screenRect();
        // Fatal on purpose: the lines below dereference the optional, which is undefined when it
        // is empty.
        ASSERT_TRUE(got.has_value()) << c.name;
        EXPECT_NEAR(got->x, c.expected.x, 1e-3f) << c.name;
        EXPECT_NEAR(got->y, c.expected.y, 1e-3f) << c.name;
        EXPECT_NEAR(got->width, c.expected.width, 1e-3f) << c.name;
        EXPECT_NEAR(got->height, c.expected.height, 1e-3f) << c.name;
    }
}

TEST_F(LayoutTest, ChildRectsFollowTheParentAndItsScale) {
    GameObject* parent = box("Panel", 100, 100, 200, 100);
    GameObject* child = GameObject::create("Fill", &parent->transform());
    auto* fill = child->addComponent<RectLayout>();
    fill->anchorMin = {0, 0};
    fill->anchorMax = {0.5f, 1};
    // With no extra size the rect is exactly the anchored area: the left half of the 200 x 100
    // panel, so 100 x 100.
    fill->sizeDelta = {0, 0};
    EXPECT_EQ(fill->canvasRect()->min(), Vector2(100, 100));
    EXPECT_EQ(fill->canvasRect()->size(), Vector2(100, 100));

    // A pop-in animation scales the panel about its pivot (bottom-left here): children shrink with it.
    parent->transform().setLocalScale({0.5f, 0.5f, 1});
    EXPECT_EQ(fill->canvasRect()->min(), Vector2(100, 100));
    EXPECT_EQ(fill->canvasRect()->size(), Vector2(50, 50));

    // An object without a rect passes its parent's rect through to its children.
    GameObject* group = GameObject::create("Group", &canvas->transform());
    GameObject* inner = box("Inner", 10, 20, 30, 40, group);
    EXPECT_EQ(inner->getComponent<RectLayout>()->canvasRect()->min(), Vector2(10, 20));

    GameObject* loose = GameObject::create("NotOnACanvas");
    EXPECT_FALSE(loose->addComponent<RectLayout>()->canvasRect().has_value()) << "no canvas above: no rect";
}

} // namespace
