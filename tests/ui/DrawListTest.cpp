/*
 * Checks what the UI hands on for drawing: the vertices, colours, order and texture runs made from
 * a tree of widgets. Panels are laid out with y up from the bottom of a 600-high screen, while the
 * draw list has y down from the top, so an edge at height h is looked up at 600 - h. Lists are
 * built on demand through the fixture, except in the batch test, which runs a frame and compares
 * the list and the batch the UI keeps. A gradient effect defined here recolours meshes before tint
 * and group alpha apply.
 */
#include "UiTestSupport.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/MeshEffect.h"
#include "platform/render/Texture.h"
#include "platform/ui/SpriteShapes.h"

#include <cmath>

using namespace engine;
using ui_test::UiFixture;

namespace {

// The menu's vertical gradient, as the game builds it on the mesh-effect hook.
class VerticalGradient : public MeshEffect {
public:
    Color32 topColor{255, 255, 255, 255};
    Color32 bottomColor{0, 0, 0, 255};

    // Works in two passes: the first finds the lowest and highest corner, the second gives each
    // vertex a blend by its height between them. The colour a vertex had is replaced, alpha
    // included. A disabled effect leaves the mesh alone, and an empty mesh returns early because
    // corners[0] is read without a further check.
    void modifyMesh(UiMesh& mesh) override {
        if (!isActiveAndEnabled() || mesh.vertexCount() == 0) return;
        const auto corners = mesh.triangleVertices();
        float bottom = corners[0].position.y, top = bottom;
        for (const UiVertex& v : corners) {
            bottom = std::min(bottom, v.position.y);
            top = std::max(top, v.position.y);
        }
        for (int j = 0; j < mesh.vertexCount(); ++j) {
            UiVertex v = mesh.vertex(j);
            // 0 at the lowest corner, 1 at the highest. A mesh without height would divide by
            // zero, so it takes 0, the bottom colour.
            const float t = top > bottom ? std::clamp((v.position.y - bottom) / (top - bottom), 0.0f, 1.0f) : 0;
            auto channel = [t](uint8_t b, uint8_t a) {
                // The cast drops the fraction: halfway from 0 to 255 is 127.5, stored as 127.
                return static_cast<uint8_t>(static_cast<float>(b) + (static_cast<float>(a) - static_cast<float>(b)) * t);
            };
            v.color = {channel(bottomColor.r, topColor.r), channel(bottomColor.g, topColor.g),
                       channel(bottomColor.b, topColor.b), channel(bottomColor.a, topColor.a)};
            // v is a copy, so without this the new colour is lost.
            mesh.setVertex(j, v);
        }
    }
};

class DrawListTest : public UiFixture {
protected:
    UiDrawList build() {
        UiDrawList list;
        ui->buildDrawList(list);
        return list;
    }
};

TEST_F(DrawListTest, WidgetsDrawInHierarchyOrderInScreenPixels) {
    UiImage* back = panel("Back", 0, 500, 100, 100);  // top-left corner of the screen
    back->color = Color::red();
    UiImage* front = panel("Front", 0, 0, 50, 50, back->gameObject());
    front->color = Color::blue();
    UiImage* later = panel("Later", 200, 0, 10, 10);
    later->color = Color::green();
    const UiDrawList list = build();
    // Three quads of four vertices each, so the widgets start at 0, 4 and 8.
    ASSERT_EQ(list.vertices().size(), 12u);
    EXPECT_EQ(list.vertices()[0].color, (Color32{255, 0, 0, 255})) << "the parent first";
    EXPECT_EQ(list.vertices()[4].color, (Color32{0, 0, 255, 255})) << "its child on top of it";
    EXPECT_EQ(list.vertices()[8].color, (Color32{0, 255, 0, 255})) << "the later sibling last";
    float yMin = 1e9f;
    for (int i = 0; i < 4; ++i) yMin = std::min(yMin, list.vertices()[static_cast<size_t>(i)].y);
    EXPECT_FLOAT_EQ(yMin, 0) << "the overlay's y runs down from the top edge";
    EXPECT_EQ(list.commands().size(), 1u) << "plain colours share one run";
}

TEST_F(DrawListTest, GradientEffectRecoloursInTheWidgetsOwnCoordinates) {
    UiImage* image = panel("Banner", 100, 100, 200, 100);
    image->shape = ImageShape::Ellipse;  // its fan centre sits halfway up
    image->color = Color::red();         // replaced by the gradient
    image->gameObject()->addComponent<VerticalGradient>();

    // Gives the colour of the first vertex at that height; the odd fallback matches no expectation
    // below, so a missing vertex fails the test.
    auto colourAtHeight = [](const UiDrawList& list, float yDown) {
        for (const UiDrawVertex& v : list.vertices()) {
            if (std::fabs(v.y - yDown) < 0.01f) return v.color;
        }
        return Color32{1, 2, 3, 4};
    };
    UiDrawList list = build();
    EXPECT_EQ(colourAtHeight(list, 600 - 100), (Color32{0, 0, 0, 255})) << "black at the lowest vertex";
    EXPECT_EQ(colourAtHeight(list, 600 - 200), (Color32{255, 255, 255, 255})) << "white at the highest";
    EXPECT_EQ(colourAtHeight(list, 600 - 150), (Color32{127, 127, 127, 255})) << "truncated midpoint";

    // The banner now spans 300 to 400, with its middle at 350.
    image->gameObject()->getComponent<RectLayout>()->anchoredPosition = {100, 300};
    list = build();
    EXPECT_EQ(colourAtHeight(list, 600 - 350), (Color32{127, 127, 127, 255})) << "moved up: same gradient";

    // The button tint and a group's alpha apply on top of the effect.
    image->setTint({1, 1, 1, 0.5f});
    // Tint 0.5 times group 0.5 leaves a quarter of the alpha: 63.75, rounded to 64.
    image->gameObject()->addComponent<CanvasGroup>()->alpha = 0.5f;
    list = build();
    EXPECT_EQ(colourAtHeight(list, 600 - 400), (Color32{255, 255, 255, 64}));

    image->gameObject()->getComponent<VerticalGradient>()->setEnabled(false);
    image->setTint(Color::white());
    image->gameObject()->getComponent<CanvasGroup>()->alpha = 1;
    list = build();
    EXPECT_EQ(colourAtHeight(list, 600 - 400), (Color32{255, 0, 0, 255})) << "a disabled effect leaves the mesh";
}

TEST_F(DrawListTest, FlatWidgetTakesTheBottomColour) {
    UiImage* line = panel("Line", 100, 100, 200, 0.0f);
    line->gameObject()->addComponent<VerticalGradient>();
    UiMesh mesh;
    // All four corners share y = 5, and their odd starting colour shows that the effect really
    // wrote each one. The effect is called directly, without a draw list.
    mesh.addQuad({{0, 5}, {9, 9, 9, 9}, {}}, {{0, 5}, {9, 9, 9, 9}, {}}, {{1, 5}, {9, 9, 9, 9}, {}},
                 {{1, 5}, {9, 9, 9, 9}, {}});
    line->gameObject()->getComponent<VerticalGradient>()->modifyMesh(mesh);
    for (const UiVertex& v : mesh.vertices()) EXPECT_EQ(v.color, (Color32{0, 0, 0, 255}));
}

// The same covered area, triangle by triangle, in the same order (a quad may
// come out split along the same diagonal with its corners rotated).
TEST_F(DrawListTest, BatchCarriesTheSameAreaAsTheList) {
    panel("Back", 0, 0, 100, 100)->color = Color::red();
    panel("Disc", 100, 0, 100, 100)->shape = ImageShape::Ellipse;
    frame();
    const UiDrawList& list = ui->drawList();
    const Batch2D& batch = ui->batch();
    // Half the cross product of two sides; the absolute value makes the result the same whichever
    // corner comes first and whichever way the triangle winds.
    auto area = [](Vector2 p, Vector2 q, Vector2 r) {
        return std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    };
    float listArea = 0, batchArea = 0;
    for (size_t i = 0; i + 2 < list.indices().size(); i += 3) {
        const auto& a = list.vertices()[list.indices()[i]];
        const auto& b = list.vertices()[list.indices()[i + 1]];
        const auto& c = list.vertices()[list.indices()[i + 2]];
        listArea += area({a.x, a.y}, {b.x, b.y}, {c.x, c.y});
    }
    for (size_t i = 0; i + 2 < batch.indices().size(); i += 3) {
        const auto& a = batch.vertices()[batch.indices()[i]];
        const auto& b = batch.vertices()[batch.indices()[i + 1]];
        const auto& c = batch.vertices()[batch.indices()[i + 2]];
        batchArea += area(a.position, b.position, c.position);
    }
    EXPECT_NEAR(batchArea, listArea, 1e-2f);
    // A square of 10000 plus a disc of radius 50, about 7854. The slack of 100 leaves room for an
    // ellipse built from straight-edged triangles, which covers a little less than the true
    // circle.
    EXPECT_NEAR(listArea, 100 * 100 + 3.14159f * 50 * 50, 100 * 100 * 0.01f);
    EXPECT_EQ(batch.vertices().front().color, (Rgba8{255, 0, 0, 255})) << "the back panel first, colour exact";
}

TEST_F(DrawListTest, SpritesDrawnInCodeAreSampledAcrossTheImage) {
    struct Case {
        std::shared_ptr<Sprite> sprite;
        // Rows count down from the top: the star's clear point at y = 60 of 64 is near its lower
        // tips.
        Vector2 opaque, clear;  // pixels of the sprite picture
        const char* name;
    };
    const std::vector<Case> cases{
        {SpriteShapes::disc(32), {16, 16}, {1, 1}, "disc: solid middle, empty corner"},
        {SpriteShapes::ring(32, 4), {16, 2}, {16, 16}, "ring: solid rim, hollow middle"},
        {SpriteShapes::star(64), {32, 32}, {32, 60}, "star: solid middle, empty between the lower points"},
        {SpriteShapes::arrow(32), {12, 16}, {28, 4}, "arrow: solid body, empty top-right"},
    };
    for (const Case& c : cases) {
        const Image& picture = c.sprite->texture()->image();
        EXPECT_EQ(picture.pixel(static_cast<int>(c.opaque.x), static_cast<int>(c.opaque.y)).a, 255) << c.name;
        EXPECT_EQ(picture.pixel(static_cast<int>(c.clear.x), static_cast<int>(c.clear.y)).a, 0) << c.name;
    }

    UiImage* icon = panel("Icon", 0, 0, 64, 64);
    icon->sprite = cases[0].sprite;
    const UiDrawList list = build();
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, cases[0].sprite->texture());
    for (const UiDrawVertex& v : list.vertices()) {
        EXPECT_FLOAT_EQ(v.u, v.x / 64) << "u runs left to right";
        // The icon fills draw y 536 to 600, so v is 0 at 536 and 1 at 600.
        EXPECT_FLOAT_EQ(v.v, (v.y - (600 - 64)) / 64) << "v runs top to bottom, as the picture's rows";
    }
}

} // namespace
