/*
 * Draws shapes and text into a Batch2D and checks the vertices, indices and draw ranges it
 * collects, without needing a graphics device. Plain shapes are measured by adding up their fully
 * opaque triangles. Once a font is set as the solid texture, round shapes may be textured quads,
 * so their coverage is sampled through the atlas image instead. The font tests also cover the
 * fallback to the built-in font, which they observe through the log, so the log is emptied before
 * each of them. The last test decodes UTF-8 without a batch.
 */
#include "platform/core/Log.h"
#include "platform/render/Batch2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;

// Area covered at full alpha, from the triangles the batch emitted.
float opaqueArea(const Batch2D& b) {
    float area = 0;
    const auto& v = b.vertices();
    const auto& i = b.indices();
    for (size_t t = 0; t < i.size(); t += 3) {
        const Vertex2D &p = v[i[t]], &q = v[i[t + 1]], &r = v[i[t + 2]];
        if (p.color.a < 255 || q.color.a < 255 || r.color.a < 255) continue;  // feather ring
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. Triangles that overlap count twice, so a shape that covers a
        // spot more than once shows up as too large.
        area += std::fabs((q.position.x - p.position.x) * (r.position.y - p.position.y) -
                          (r.position.x - p.position.x) * (q.position.y - p.position.y)) * 0.5f;
    }
    return area;
}

TEST(Batch2DTest, ShapesCoverTheAreaTheyPromise) {
    struct Case {
        const char* name;
        std::function<void(Batch2D&)> draw;
        float area;  // square pixels
    };
    const float r = 40;
    // A rounded corner loses r² - πr²/4, so four lose (4 - π)r²: with radius 20 the 200 by 100
    // rect keeps about 19657. For the capsule, radius 500 is cut to 20, half the shorter side,
    // leaving a 160 by 40 middle and one full circle, about 7657. The 2-pixel stroke covers 1500 -
    // 1196 = 304.
    const Case cases[] = {
        {"rect", [](Batch2D& b) { b.fillRect({5, 5, 100, 20}, Color::red()); }, 2000},
        {"rounded rect", [](Batch2D& b) { b.fillRoundedRect({0, 0, 200, 100}, 20, Color::red()); },
         200 * 100 - (4 - kPi) * 400},
        {"radius larger than the rect is clamped to a capsule",
         [](Batch2D& b) { b.fillRoundedRect({0, 0, 200, 40}, 500, Color::red()); }, 160 * 40 + kPi * 400},
        {"circle", [&](Batch2D& b) { b.fillCircle({100, 100}, r, Color::red()); }, kPi * r * r},
        {"pie a quarter full", [&](Batch2D& b) { b.fillPie({100, 100}, r, 0.25f, Color::red()); }, kPi * r * r / 4},
        {"pie 0.7 full", [&](Batch2D& b) { b.fillPie({100, 100}, r, 0.7f, Color::red()); }, kPi * r * r * 0.7f},
        {"pie empty draws nothing", [&](Batch2D& b) { b.fillPie({100, 100}, r, 0, Color::red()); }, 0},
        {"pie overfull is a circle", [&](Batch2D& b) { b.fillPie({100, 100}, r, 3, Color::red()); }, kPi * r * r},
        {"stroke stays inside", [](Batch2D& b) { b.strokeRect({0, 0, 50, 30}, 2, Color::red()); }, 50 * 30 - 46 * 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch2D batch;
        c.draw(batch);
        // Curves are made of straight edges and fall slightly short of the true area, hence the
        // one percent. The floor of one square pixel keeps the tolerance above zero for the empty
        // pie.
        EXPECT_NEAR(opaqueArea(batch), c.area, std::max(1.0f, c.area * 0.01f));
    }
}

TEST(Batch2DTest, PieSweepsClockwiseFromTwelveOclock) {
    Batch2D batch;
    // Centred on the origin, so the sign of a coordinate tells which quadrant a vertex is in.
    batch.fillPie({0, 0}, 10, 0.25f, Color::white());
    // Screen y grows downward: the first quarter clockwise is the top-right quadrant (x >= 0, y <= 0).
    for (const Vertex2D& v : batch.vertices()) {
        EXPECT_GE(v.position.x, -1e-3f);
        EXPECT_LE(v.position.y, 1e-3f);
    }
}

TEST(Batch2DTest, DrawsSplitOnlyWhereTextureOrClipChanges) {
    auto picture = Texture::create("sprite", Image(4, 4, {255, 255, 255, 255}));
    Batch2D batch;
    batch.fillRect({0, 0, 10, 10}, Color::red());
    batch.fillRoundedRect({0, 0, 50, 50}, 8, Color::blue());
    batch.drawImage({0, 0, 10, 10}, picture.get());
    batch.drawImage({20, 0, 10, 10}, picture.get());
    batch.pushClip({0, 0, 100, 100});
    // No shape is drawn between the two pushes, so the outer clip alone adds no draw. The overlap
    // runs from 50 to 100 on both axes, which gives the width of 50 checked below.
    batch.pushClip({50, 50, 100, 100});
    // This rect lies wholly outside the clip, yet it is still recorded as a draw: the batch stores
    // the clip with the draw and does not drop what falls outside it.
    batch.fillRect({0, 0, 10, 10}, Color::red());
    batch.popClip();
    batch.popClip();
    batch.fillRect({0, 0, 10, 10}, Color::red());

    const auto& draws = batch.draws();
    // Four groups: the two solid shapes, the two images, the clipped rect and the last rect. The
    // images share a texture and merge into one draw of two quads, 2 × 6 = 12 indices. The last
    // rect matches the first group's state but cannot join it, because draws keep their order.
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].texture, nullptr);
    EXPECT_EQ(draws[1].texture, picture.get());
    EXPECT_EQ(draws[1].indexCount, 12u);
    EXPECT_TRUE(draws[2].clipped);
    EXPECT_EQ(draws[2].clip.x, 50);  // a clip inside a clip keeps only the overlap
    EXPECT_EQ(draws[2].clip.width, 50);
    EXPECT_FALSE(draws[3].clipped);
    // Running total of indices: each draw must start where the previous one ended, and the sum
    // must reach the end of the index list, so nothing is skipped or drawn twice.
    uint32_t covered = 0;
    for (const Draw2D& d : draws) {
        EXPECT_EQ(d.firstIndex, covered) << "draw ranges follow each other without gaps";
        covered += d.indexCount;
    }
    EXPECT_EQ(covered, batch.indexCount());
}

TEST(Batch2DTest, MeshEffectCanRecolourOneWidgetsVertices) {
    Batch2D batch;
    batch.fillRect({0, 0, 10, 10}, Color::white());
    // The count before drawing is the index of the next widget's first vertex, which is how a
    // caller finds that widget's range afterwards.
    const size_t first = batch.vertexCount();
    batch.fillRect({0, 20, 10, 10}, Color::white());
    // A vertical gradient hook: top vertices yellow, bottom ones red, only on the second widget.
    for (size_t i = first; i < batch.vertexCount(); ++i) {
        Vertex2D& v = batch.vertex(i);
        // The second rect spans y 20 to 30, so 25 is halfway between its top and bottom vertices.
        v.color = v.position.y < 25 ? Rgba8{255, 255, 0, 255} : Rgba8{255, 0, 0, 255};
    }
    EXPECT_EQ(batch.vertex(0).color, (Rgba8{255, 255, 255, 255}));
    EXPECT_EQ(batch.vertex(first).color, (Rgba8{255, 255, 0, 255}));
    // The checks rely on fillRect's vertex order: the first of the four is a top corner and the
    // third a bottom one.
    EXPECT_EQ(batch.vertex(first + 2).color, (Rgba8{255, 0, 0, 255}));
}

// Empties the log before each test, so a message found later was logged by that test and not left
// over from an earlier one.
class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
    }
};

TEST_F(FontTest, TextWidthMatchesMeasureAndScalesWithSize) {
    auto font = FontAtlas::loadOrBuiltIn(FontAtlas::kDefaultFontPath, 32);
    // Fatal, because the glyph shapes and widths checked below belong to the real font, not to the
    // built-in fallback.
    ASSERT_FALSE(font->isBuiltIn()) << "fonts-dejavu-core should be installed";
    Batch2D batch;
    const float drawn = batch.drawText(*font, "Level 12", {0, 0}, 24, Color::white());
    EXPECT_FLOAT_EQ(drawn, font->measure("Level 12", 24));
    EXPECT_NEAR(font->measure("Level 12", 48), 2 * drawn, 1e-3f);
    EXPECT_GT(font->measure("WWW", 24), font->measure("iii", 24));
    // "Level 12" has eight characters, one of them a space, so seven quads of four vertices make
    // 28.
    EXPECT_EQ(batch.vertexCount(), 4u * 7u) << "one quad per visible glyph, none for the space";
    for (const Vertex2D& v : batch.vertices()) {
        EXPECT_GE(v.position.y, -1.0f);
        EXPECT_LE(v.position.y, 24 * 1.3f) << "glyphs sit inside the line box below the top-left corner";
    }
    EXPECT_NEAR(font->measure("ab\nabcd", 24), font->measure("abcd", 24), 1e-3f) << "the widest line counts";
}

TEST_F(FontTest, ShapesDrawnWithTheFontsWhiteSpotShareTextsDrawCall) {
    // Both kinds of font are tried, as each atlas has to provide its own white spot.
    std::unique_ptr<FontAtlas> fonts[] = {FontAtlas::loadOrBuiltIn(FontAtlas::kDefaultFontPath, 32), FontAtlas::builtIn()};
    for (const auto& font : fonts) {
        SCOPED_TRACE(font->isBuiltIn() ? "built-in font" : "DejaVu Sans");
        const Image& atlas = font->texture()->image();
        const Vector2 uv = font->whiteUv();
        // The position is a fraction of the atlas size, turned into a pixel by scaling and
        // truncating. The pixel must be opaque white so that sampling it leaves a shape's vertex
        // colour unchanged.
        EXPECT_EQ(atlas.pixel(static_cast<int>(uv.x * atlas.width()), static_cast<int>(uv.y * atlas.height())),
                  (Rgba8{255, 255, 255, 255}));
        Batch2D batch;
        batch.setSolidTexture(font.get());
        batch.fillRoundedRect({0, 0, 200, 60}, 12, Color::black());
        batch.drawText(*font, "Play", {10, 10}, 32, Color::white());
        batch.fillPie({100, 100}, 20, 0.5f, Color::blue());
        // Only what follows counts towards the single draw expected below. If clearing also reset
        // the solid texture, the rect would be untextured and the text would need a second draw.
        batch.clear();  // a new frame keeps the setting
        batch.fillRect({0, 0, 10, 10}, Color::red());
        batch.drawText(*font, "Go", {10, 10}, 32, Color::white());
        ASSERT_EQ(batch.draws().size(), 1u);
        EXPECT_EQ(batch.draws()[0].texture, font->texture().get());
        EXPECT_EQ(batch.vertex(0).uv, uv) << "solid shapes sample the white spot";
        // Passing null returns to untextured solids, so the next rect has to open a new draw.
        batch.setSolidTexture(nullptr);
        batch.fillRect({0, 0, 10, 10}, Color::red());
        EXPECT_EQ(batch.draws().back().texture, nullptr);
    }
}

// Alpha the batch covers, found by sampling every triangle at two points per pixel and
// reading the atlas under each (bilinear, as the GPU filters it).
float coveredArea(const Batch2D& b, const Image& atlas) {
    // Texel centres lie at half positions, hence the 0.5 shift. With a width of 4, u = 0.5 becomes
    // 1.5, an even mix of texels 1 and 2. Clamping repeats the border texels instead of reading
    // outside the image.
    auto alphaAt = [&](float u, float v) {
        const float x = std::clamp(u * atlas.width() - 0.5f, 0.0f, atlas.width() - 1.0f);
        const float y = std::clamp(v * atlas.height() - 0.5f, 0.0f, atlas.height() - 1.0f);
        const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
        const int x1 = std::min(x0 + 1, atlas.width() - 1), y1 = std::min(y0 + 1, atlas.height() - 1);
        const float fx = x - x0, fy = y - y0;
        auto a = [&](int px, int py) { return atlas.pixel(px, py).a / 255.0f; };
        return (a(x0, y0) * (1 - fx) + a(x1, y0) * fx) * (1 - fy) + (a(x0, y1) * (1 - fx) + a(x1, y1) * fx) * fy;
    };
    float area = 0;
    const auto& v = b.vertices();
    const auto& idx = b.indices();
    for (size_t t = 0; t < idx.size(); t += 3) {
        const Vertex2D &p = v[idx[t]], &q = v[idx[t + 1]], &r = v[idx[t + 2]];
        // Twice the signed area of the triangle. Dividing by it below gives weights whose sign
        // does not depend on the winding.
        const float det = (q.position.x - p.position.x) * (r.position.y - p.position.y) -
                          (r.position.x - p.position.x) * (q.position.y - p.position.y);
        // A triangle without area covers nothing and would cause a division by zero in the
        // weights.
        if (det == 0) continue;
        const int x0 = static_cast<int>(std::floor(std::min({p.position.x, q.position.x, r.position.x})));
        const int x1 = static_cast<int>(std::ceil(std::max({p.position.x, q.position.x, r.position.x})));
        const int y0 = static_cast<int>(std::floor(std::min({p.position.y, q.position.y, r.position.y})));
        const int y1 = static_cast<int>(std::ceil(std::max({p.position.y, q.position.y, r.position.y})));
        // Each pixel is tested at two off-centre points. Edges at whole coordinates and 45-degree
        // diagonals between whole-pixel corners miss both points, which matters because the inside
        // test accepts points on an edge: two triangles sharing it would both count such a point.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                for (const Vector2 s : {Vector2{x + 0.3f, y + 0.65f}, Vector2{x + 0.8f, y + 0.15f}}) {
                    // wq and wr are the shares of corners q and r at the sample point, and p gets
                    // what remains of 1. A negative share, or a sum above 1, means the point is
                    // outside.
                    const float wq = ((s.x - p.position.x) * (r.position.y - p.position.y) -
                                      (r.position.x - p.position.x) * (s.y - p.position.y)) / det;
                    const float wr = ((q.position.x - p.position.x) * (s.y - p.position.y) -
                                      (s.x - p.position.x) * (q.position.y - p.position.y)) / det;
                    if (wq < 0 || wr < 0 || wq + wr > 1) continue;
                    const Vector2 uv = p.uv * (1 - wq - wr) + q.uv * wq + r.uv * wr;
                    const float alpha = (p.color.a * (1 - wq - wr) + q.color.a * wq + r.color.a * wr) / 255.0f;
                    // Each sample stands for half a pixel, weighted by the atlas alpha times the
                    // interpolated vertex alpha, so soft edges count in part.
                    area += 0.5f * alphaAt(uv.x, uv.y) * alpha;
                }
    }
    return area;
}

// With a font's disc, round shapes are a handful of quads; what they cover must still be the
// shape (a corner mapped to the wrong part of the disc would show as a notch or a bump).
TEST_F(FontTest, RoundShapesDrawnFromTheAtlasDiscCoverTheirShapeInAFewQuads) {
    auto font = FontAtlas::loadOrBuiltIn(FontAtlas::kDefaultFontPath, 32);
    // Without a disc in the atlas round shapes could not come down to a few quads, so the counts
    // below would mean nothing.
    ASSERT_TRUE(font->hasDisc());
    EXPECT_FALSE(FontAtlas::builtIn()->hasDisc()) << "its atlas is not filtered: discs would look blocky";
    struct Case {
        const char* name;
        std::function<void(Batch2D&)> draw;
        float area;     // square pixels
        size_t quads;   // 0: tessellated, more than a few
    };
    // The capsule's radius of 30 is cut to 20, half its height, which leaves an 80 by 40 middle
    // plus a full circle, about 4457. With no straight part left on its short sides it takes 5
    // quads instead of 7. A radius of 100 is too large for the disc and goes back to many
    // triangles.
    const Case cases[] = {
        {"circle", [](Batch2D& b) { b.fillCircle({100, 100}, 20, Color::red()); }, kPi * 400, 1},
        {"small circle", [](Batch2D& b) { b.fillCircle({50, 50}, 6, Color::red()); }, kPi * 36, 1},
        {"rounded rect", [](Batch2D& b) { b.fillRoundedRect({10, 10, 200, 60}, 12, Color::red()); },
         200 * 60 - (4 - kPi) * 144, 7},
        {"capsule", [](Batch2D& b) { b.fillRoundedRect({0, 0, 120, 40}, 30, Color::red()); }, 80 * 40 + kPi * 400, 5},
        {"big circle is tessellated", [](Batch2D& b) { b.fillCircle({200, 200}, 100, Color::red()); }, kPi * 1e4f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Batch2D batch;
        batch.setSolidTexture(font.get());
        c.draw(batch);
        EXPECT_NEAR(coveredArea(batch, font->texture()->image()), c.area, c.area * 0.015f);
        // A quad is two triangles, six indices. The tessellated case has no exact count and only
        // has to exceed twenty quads' worth, 120 indices.
        if (c.quads) EXPECT_EQ(batch.indexCount(), 6 * c.quads);
        else EXPECT_GT(batch.indexCount(), 6u * 20);
    }
}

TEST_F(FontTest, MissingOrBrokenFontIsNamedAndTheBuiltInFontStillDrawsText) {
    const std::string broken = (std::filesystem::temp_directory_path() / "flipline_not_a_font.ttf").string();
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the font loader opens the file.
    std::ofstream(broken) << "this is not a font";
    struct Case {
        std::string path;
        std::string message;
    };
    const Case cases[] = {
        {"/nonexistent/Missing.ttf", "font '/nonexistent/Missing.ttf' could not be opened"},
        {broken, "font '" + broken + "' is not a TrueType font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        // load reports a failure by returning null and filling in error. loadOrBuiltIn meets the
        // same failure but logs it with a suffix and returns a usable font.
        EXPECT_EQ(FontAtlas::load(c.path, 32, error), nullptr);
        EXPECT_EQ(error, c.message);
        auto fallback = FontAtlas::loadOrBuiltIn(c.path, 32);
        ASSERT_TRUE(fallback);
        EXPECT_TRUE(fallback->isBuiltIn());
        EXPECT_TRUE(Log::contains(c.message + "; texts use the built-in font instead"));
        EXPECT_GT(fallback->measure("Coins 250", 20), 20.0f);
        // The reference points into the fallback font, which must outlive it; it does, as both
        // last until the end of this pass.
        const Glyph& a = fallback->glyph('A');
        int covered = 0;  // the glyph's cell of the atlas holds some ink
        const Image& atlas = fallback->texture()->image();
        // The glyph's corners are fractions of the atlas, scaled here to a pixel range. Each pixel
        // with any alpha adds one, so a blank cell would total 0 and fail.
        for (int y = static_cast<int>(a.v0 * atlas.height()); y < static_cast<int>(a.v1 * atlas.height()); ++y)
            for (int x = static_cast<int>(a.u0 * atlas.width()); x < static_cast<int>(a.u1 * atlas.width()); ++x)
                covered += atlas.pixel(x, y).a > 0;
        EXPECT_GT(covered, 30);
    }
    std::filesystem::remove(broken);
}

TEST(Utf8Test, DecodesCodePointsAndReplacesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expected;
        const char* name;
    };
    // In the two-byte case, C3 gives the upper bits 3 and A9 the lower six bits 0x29, so 3 × 64 +
    // 0x29 = 0xE9. Broken input yields U+FFFD, the standard replacement character. An invalid lead
    // byte uses up only itself, so the x after it is still decoded.
    const Case cases[] = {
        {"Ab", {'A', 'b'}, "ascii"},
        {"\xC3\xA9t\xC3\xA9", {0xE9, 't', 0xE9}, "two-byte latin"},
        {"\xE2\x82\xAC", {0x20AC}, "three-byte euro"},
        {"\xF0\x9F\x8F\x81", {0x1F3C1}, "four-byte flag"},
        {"\xC3", {0xFFFD}, "cut short"},
        {"\xFFx", {0xFFFD, 'x'}, "invalid lead byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> got;
        // nextCodepoint moves pos forward itself, which is why the loop has no step. It must
        // advance even on a broken byte, or this loop would never end.
        for (size_t pos = 0; pos < c.text.size();) got.push_back(FontAtlas::nextCodepoint(c.text, pos));
        EXPECT_EQ(got, c.expected);
    }
}

} // namespace
} // namespace engine
