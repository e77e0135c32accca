/*
 * Checks text from measuring to drawing: preferred widths, line breaking, best-fit sizing, glyph
 * placement, outlines and the fallback font. Expected widths are mostly measured with the font in
 * use or compared with one another, so the tests do not depend on exact glyph sizes. Placement is
 * judged by the bounds of the generated mesh, and the last test looks at which texts a state dump
 * reports.
 */
#include "UiTestSupport.h"

#include "platform/core/StateDump.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/Text.h"

#include <algorithm>

using namespace engine;
using ui_test::UiFixture;

namespace {

class TextTest : public UiFixture {
protected:
    // Sets the font size to 20 itself, so the widths and heights in the tests do not hang on the
    // component's default.
    Text* label(const std::string& name, const std::string& content, float w = 300, float h = 100) {
        auto* t = box(name, 100, 100, w, h)->addComponent<Text>(content);
        t->fontSize = 20;
        return t;
    }
};

struct Bounds {
    // Starts inside out, so the first vertex replaces all four values. An empty mesh would leave
    // it that way, which is why the alignment test first asserts that there are vertices.
    float xMin = 1e9f, yMin = 1e9f, xMax = -1e9f, yMax = -1e9f;
};

Bounds boundsOf(const UiMesh& mesh) {
    Bounds b;
    for (const UiVertex& v : mesh.vertices()) {
        b.xMin = std::min(b.xMin, v.position.x);
        b.xMax = std::max(b.xMax, v.position.x);
        b.yMin = std::min(b.yMin, v.position.y);
        b.yMax = std::max(b.yMax, v.position.y);
    }
    return b;
}

TEST_F(TextTest, WidthGrowsWithTheTextAndTheFontSize) {
    Text* t = label("Coins", "1234");
    const float w20 = t->preferredWidth();
    // Together the two limits allow between 5 and 15 units a digit, loose enough for a different
    // font version.
    EXPECT_GT(w20, 20) << "four digits at 20 units are wider than one em";
    EXPECT_LT(w20, 60);
    t->fontSize = 40;
    EXPECT_NEAR(t->preferredWidth(), 2 * w20, 0.01f) << "width scales with the size";
    t->setText("12341234");
    // Twice the digits at twice the size: 2 * 2 = 4 times the first width.
    EXPECT_NEAR(t->preferredWidth(), 4 * w20, 0.01f) << "digits share one advance";
    EXPECT_FALSE(t->font().isBuiltIn()) << "DejaVu Sans is installed with the game";
}

TEST_F(TextTest, LinesBreakBetweenWordsAtTheRectWidth) {
    // This label exists only to get at the font; its text plays no part.
    const FontAtlas& font = label("Probe", "")->font();
    const float word = font.measure("aaaa", 20);
    const float twoWords = font.measure("aaaa aaaa", 20);
    struct Case {
        std::string text;
        float width;
        std::vector<std::string> expected;
        const char* name;
    };
    // The extra unit keeps rounding from wrapping a line that should just fit, and is too little
    // to let another word in. The space at a break belongs to neither line, so the expected
    // strings carry none at their ends.
    const std::vector<Case> cases{
        {"aaaa aaaa aaaa", twoWords + 1, {"aaaa aaaa", "aaaa"}, "two words fit, the third wraps"},
        {"aaaa aaaa aaaa", word + 1, {"aaaa", "aaaa", "aaaa"}, "one word a line"},
        {"aaaaaaaaaaaa aaaa", word + 1, {"aaaaaaaaaaaa", "aaaa"}, "a word wider than the rect keeps its own line"},
        {"aaaa\naaaa", 1000, {"aaaa", "aaaa"}, "a line break always breaks"},
        {"aaaa aaaa", 0, {"aaaa aaaa"}, "no width: no wrapping"},
    };
    for (const Case& c : cases) {
        const TextLayout layout = TextLayout::build(font, c.text, 20, c.width);
        std::vector<std::string> lines;
        for (const auto& l : layout.lines) lines.push_back(l.text);
        EXPECT_EQ(lines, c.expected) << c.name;
        // A line may exceed the limit only when a single word is too wide to break, so the bound
        // is the larger of the limit and the longest word, twelve letters. It also covers the case
        // with width 0, whose single line has eight letters and a space.
        EXPECT_LE(layout.width(), std::max(c.width, font.measure("aaaaaaaaaaaa", 20))) << c.name;
    }
}

TEST_F(TextTest, AlignmentPlacesTheGlyphsInsideTheRect) {
    struct Case {
        TextAnchor anchor;
        bool left, centre, right, top, middle, bottom;
        const char* name;
    };
    const std::vector<Case> cases{
        {TextAnchor::UpperLeft, true, false, false, true, false, false, "upper left"},
        {TextAnchor::MiddleCenter, false, true, false, false, true, false, "middle centre"},
        {TextAnchor::LowerRight, false, false, true, false, false, true, "lower right"},
    };
    Text* t = label("Timer", "01 : 15");
    // The mesh is laid out in the rect passed in, which starts at the origin, not in the label's
    // own place on the canvas. The bounds can therefore be compared with 0, 150 and 300 directly.
    const UiRect rect{0, 0, 300, 100};
    const float slack = 4;  // side bearings of the first and last glyph, canvas units
    for (const Case& c : cases) {
        t->alignment = c.anchor;
        UiMesh mesh;
        t->populateMesh(mesh, rect);
        ASSERT_GT(mesh.vertexCount(), 0) << c.name;
        const Bounds b = boundsOf(mesh);
        // Only the edges the case sets are checked, one horizontal and one vertical for each
        // anchor. Y grows upwards, so the top edge is at 100 and the bottom at 0.
        if (c.left) {
            EXPECT_NEAR(b.xMin, 0, slack) << c.name;
        }
        if (c.right) {
            EXPECT_NEAR(b.xMax, 300, slack) << c.name;
        }
        if (c.centre) {
            EXPECT_NEAR((b.xMin + b.xMax) / 2, 150, slack) << c.name;
        }
        if (c.top) {
            EXPECT_NEAR(b.yMax, 100, 6) << c.name;
        }
        if (c.middle) {
            EXPECT_NEAR((b.yMin + b.yMax) / 2, 50, 6) << c.name;
        }
        if (c.bottom) {
            EXPECT_NEAR(b.yMin, 0, 6) << c.name;
        }
        EXPECT_GE(b.xMin, -slack) << c.name;
        EXPECT_LE(b.xMax, 300 + slack) << c.name;
    }
}

TEST_F(TextTest, BestFitShrinksUntilTheTextFits) {
    Text* t = label("Title", "LEVEL COMPLETE", 120, 30);
    t->bestFit = true;
    t->minSize = 6;
    t->maxSize = 60;
    const TextLayout fitted = t->layoutFor({120, 30});  // a copy: the text keeps only its last layout
    EXPECT_LT(fitted.fontSize, 60);
    EXPECT_LE(fitted.width(), 120);
    EXPECT_LE(fitted.height(), 30);
    // One size larger, wrapped at the same width, must overflow in at least one direction. Without
    // this a search that stopped too early, say at the minimum of 6, would pass the checks above.
    const TextLayout bigger = TextLayout::build(t->font(), t->text(), fitted.fontSize + 1, 120);
    EXPECT_TRUE(bigger.width() > 120 || bigger.height() > 30) << "the largest size that fits";

    t->setText("OK");
    // The rect is the same as before, so a layout kept from the earlier call must not be returned
    // once the text has changed.
    EXPECT_GT(t->layoutFor({120, 30}).fontSize, fitted.fontSize) << "a shorter text is laid out again, larger";

    t->setText("LEVEL COMPLETE");
    t->minSize = 40;
    EXPECT_EQ(t->layoutFor({120, 30}).fontSize, 40) << "never below the minimum, even when it overflows";
}

TEST_F(TextTest, OutlineDrawsBehindInItsColour) {
    Text* t = label("Coins", "100");
    t->color = Color::white();
    UiMesh plain;
    // Taken before the outline is switched on, to give the vertex count of the text alone.
    t->populateMesh(plain, {0, 0, 300, 100});
    t->outline = true;
    t->outlineColor = Color::black();
    UiMesh outlined;
    t->populateMesh(outlined, {0, 0, 300, 100});
    // With n plain vertices the mesh holds 5n: the first 4n are the outline and the last n the
    // text. Later triangles cover earlier ones, so checking the first and the last vertex is
    // enough to show the order.
    ASSERT_EQ(outlined.vertexCount(), 5 * plain.vertexCount()) << "four offset copies and the text";
    EXPECT_EQ(outlined.vertex(0).color, (Color32{0, 0, 0, 255})) << "outline first, so it lies behind";
    EXPECT_EQ(outlined.vertex(outlined.vertexCount() - 1).color, (Color32{255, 255, 255, 255}));
}

TEST_F(TextTest, AMissingFontIsNamedAndTheTextStillShows) {
    Text* t = label("Broken", "Hello");
    t->fontPath = "/nowhere/NoSuchFont.ttf";
    UiMesh mesh;
    // The log is read only after the mesh is built, since drawing the text is what makes it look
    // for the font file.
    t->populateMesh(mesh, {0, 0, 300, 100});
    EXPECT_TRUE(Log::contains("/nowhere/NoSuchFont.ttf")) << "the log names the file";
    EXPECT_TRUE(t->font().isBuiltIn());
    EXPECT_GT(mesh.vertexCount(), 0);
}

TEST_F(TextTest, StateDumpListsTheShownTextOfActiveTexts) {
    label("Coins", "250");
    Text* hidden = label("Hidden", "secret");
    GameObject* panel = box("Panel", 0, 0, 100, 100);
    panel->addComponent<Text>("in a panel");
    Text* disabled = label("Off", "disabled");
    // Two ways of not being shown: this text's component is switched off while its object stays
    // active, and the next one's whole object is inactive. Neither may appear in the dump.
    disabled->setEnabled(false);
    hidden->gameObject()->setActive(false);
    label("Star", "1");
    label("Star", "2");  // a second object with the same path keeps its own entry
    const nlohmann::json texts = StateDump::build()["texts"];
    // A JSON list made up only of pairs that start with a string becomes an object, so this
    // compares keys and values whatever their order. It also fails on any extra entry, which is
    // how the two hidden texts are checked.
    EXPECT_EQ(texts, (nlohmann::json{{"Canvas/Coins", "250"},
                                     {"Canvas/Panel", "in a panel"},
                                     {"Canvas/Star", "1"},
                                     {"Canvas/Star#2", "2"}}));
}

} // namespace
