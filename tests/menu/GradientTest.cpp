// The vertical gradient on a widget's vertices.
#include "game/menu/myGradient.h"

#include "platform/host/EngineHost.h"
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using engine::Color32;
using engine::UiMesh;
using engine::UiVertex;

namespace {

// Builds a rectangle 10 wide with the corners in the order bottom left, top left, top right,
// bottom right; the expected colours in the table rely on that order.
UiMesh quad(float bottom, float top, Color32 colour) {
    UiMesh mesh;
    mesh.addQuad({{0, bottom}, colour, {0, 1}}, {{0, top}, colour, {0, 0}}, {{10, top}, colour, {1, 0}},
                 {{10, bottom}, colour, {1, 1}});
    return mesh;
}

TEST(GradientTest, VerticesTakeTheColourOfTheirHeight) {
    engine::EngineHost host(engine::EngineHostOptions::bare());
    auto* gradient = engine::GameObject::create("Badge")->addComponent<myGradient>();
    // The alpha of 200 matches none of the gradient colours, so a kept alpha is told apart from a
    // written one.
    const Color32 grey{90, 90, 90, 200};
    struct Case {
        UiMesh mesh;
        Color32 top, bottom;
        std::vector<Color32> expected; // bl, tl, tr, br, then any extra vertex
        const char* name;
    };
    UiMesh withMiddle = quad(-10, 10, grey);
    // Height 0 is halfway between -10 and 10, and 255 * 0.5 = 127.5 is cut to 127.
    withMiddle.addVertex({{5, 0}, grey, {0.5f, 0.5f}});
    UiMesh loose = quad(0, 10, grey);
    // The measured height stays 0 to 10, so 40 gives a factor of 4, held at 1. If this vertex
    // counted, the quad's top would sit at 10/40 and turn dark grey.
    loose.addVertex({{5, 40}, grey, {0, 0}}); // not in any triangle: outside the measured height
    const Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255};
    const std::vector<Case> cases = {
        {quad(0, 20, grey), white, black, {black, white, white, black}, "black at the bottom, white at the top"},
        {std::move(withMiddle), white, black, {black, white, white, black, {127, 127, 127, 255}},
         "halfway up truncates to 127"},
        {quad(-5, 5, grey), {10, 20, 30, 0}, {250, 240, 230, 255},
         {{250, 240, 230, 255}, {10, 20, 30, 0}, {10, 20, 30, 0}, {250, 240, 230, 255}}, "every channel, alpha too"},
        {std::move(loose), white, black, {black, white, white, black, white}, "a vertex past the top clamps"},
        {quad(4, 4, grey), white, black, {grey, grey, grey, grey}, "a zero-height widget keeps its colour"},
        {UiMesh(), white, black, {}, "no vertices"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // modifyMesh works in place, so it gets a copy; the original in the table is needed to
        // compare positions.
        UiMesh mesh = c.mesh;
        gradient->topColor = c.top;
        gradient->bottomColor = c.bottom;
        gradient->modifyMesh(mesh);
        // Stops the test on a wrong count, before the loop can index past the expected colours.
        ASSERT_EQ(mesh.vertexCount(), static_cast<int>(c.expected.size()));
        for (int i = 0; i < mesh.vertexCount(); ++i) {
            EXPECT_EQ(mesh.vertex(i).color, c.expected[static_cast<size_t>(i)]) << "vertex " << i;
            EXPECT_EQ(mesh.vertex(i).position.y, c.mesh.vertex(i).position.y) << "only the colour changes";
        }
    }
}

TEST(GradientTest, ADisabledGradientLeavesTheMeshAlone) {
    engine::EngineHost host(engine::EngineHostOptions::bare());
    auto* gradient = engine::GameObject::create("Badge")->addComponent<myGradient>();
    gradient->setEnabled(false);
    UiMesh mesh = quad(0, 20, {1, 2, 3, 4});
    // Called directly on the component, so the gradient itself must respect its disabled state.
    gradient->modifyMesh(mesh);
    // Four different channel values make a swapped or overwritten channel visible.
    for (int i = 0; i < mesh.vertexCount(); ++i) EXPECT_EQ(mesh.vertex(i).color, (Color32{1, 2, 3, 4}));
}

} // namespace
