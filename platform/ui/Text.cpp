/*
 * Lays out a string in a rectangle and emits one coloured quad for each visible glyph.
 * populateMesh() asks layoutFor() for the lines, which reuses the cached layout until an input
 * changes, then passes them to addGlyphs() once for the text and four times more for an outline.
 * Positions are in canvas units with y up, while glyph boxes from the atlas are y down.
 */
#include "platform/ui/Text.h"

#include "platform/core/FieldTable.h"
#include "platform/ui/UiFieldCodecs.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/UiFonts.h"

namespace engine {

namespace {

// Both helpers rely on the declaration order of TextAnchor, three to a row: LowerCenter is 7, so
// column 1 and row 2.
int column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

} // namespace

const FieldTable& Text::fields() const {
    // Built once and shared by every Text, with the Graphic fields as its base. The text goes
    // through its getter and setter because text_ is private.
    static const auto table = FieldTable::of<Text>(
        {
            field("text", &Text::text, &Text::setText),
            field("fontPath", &Text::fontPath),
            field("fontSize", &Text::fontSize),
            field("alignment", &Text::alignment),
            field("horizontalOverflow", &Text::horizontalOverflow),
            field("lineSpacing", &Text::lineSpacing),
            field("bestFit", &Text::bestFit),
            field("minSize", &Text::minSize),
            field("maxSize", &Text::maxSize),
            field("outline", &Text::outline),
            field("outlineColor", &Text::outlineColor),
            field("outlineDistance", &Text::outlineDistance),
            field("dumped", &Text::dumped),
        },
        &Graphic::fields());
    return table;
}

Text::Text() : fontPath(FontAtlas::kDefaultFontPath) {}

Text::Text(std::string text) : fontPath(FontAtlas::kDefaultFontPath), text_(std::move(text)) {}

const FontAtlas& Text::font() const {
    return UiFonts::get(fontPath);
}

std::shared_ptr<Texture> Text::texture() const {
    return font().texture();
}

float Text::preferredWidth() const {
    return font().measure(text_, static_cast<float>(fontSize));
}

const TextLayout& Text::layoutFor(const Vector2& size) const {
    LayoutCache& c = cache_;
    // Everything computeLayout() reads has to be compared here, or a change to it would keep
    // showing the old lines. Alignment, colours and outline are left out because they are applied
    // later, in addGlyphs().
    if (!c.valid || c.text != text_ || c.fontPath != fontPath || c.size != size || c.fontSize != fontSize ||
        c.minSize != minSize || c.maxSize != maxSize || c.lineSpacing != lineSpacing || c.bestFit != bestFit ||
        c.overflow != horizontalOverflow) {
        // Aggregate initialisation: the values must follow the member order of LayoutCache.
        c = {text_, fontPath, size, fontSize, minSize, maxSize, lineSpacing, bestFit, true, horizontalOverflow,
             computeLayout(size)};
    }
    return c.layout;
}

TextLayout Text::computeLayout(const Vector2& size) const {
    // A width of 0 tells build() not to wrap.
    const float wrapWidth = horizontalOverflow == TextOverflow::Wrap ? size.x : 0;
    if (!bestFit) return TextLayout::build(font(), text_, static_cast<float>(fontSize), wrapWidth, lineSpacing);
    // With minSize 10 and maxSize 40 this tries 40 down to 11 and takes the first that fits. Size
    // 10 is the fallback below and is used without a check, so the text may still overflow.
    // fontSize plays no part in a best fit.
    for (int s = maxSize; s > minSize; --s) {
        TextLayout layout = TextLayout::build(font(), text_, static_cast<float>(s), wrapWidth, lineSpacing);
        // Width is checked even when wrapping, since a single long word can be wider than the
        // rectangle.
        if (layout.height() <= size.y && layout.width() <= size.x) return layout;
    }
    return TextLayout::build(font(), text_, static_cast<float>(minSize), wrapWidth, lineSpacing);
}

void Text::populateMesh(UiMesh& mesh, const UiRect& rect) const {
    if (text_.empty()) return;
    const TextLayout& layout = layoutFor(rect.size());
    if (outline) {
        const Vector2 d = outlineDistance;
        // Four copies shifted to the diagonals go into the mesh first, so the text itself is drawn
        // over them. Multiplying the alphas makes the outline fade with the text: 0.5 and 0.5 give
        // 0.25.
        for (const Vector2& offset : {Vector2{d.x, d.y}, Vector2{-d.x, d.y}, Vector2{d.x, -d.y}, Vector2{-d.x, -d.y}}) {
            addGlyphs(mesh, rect, layout, offset, outlineColor.withAlpha(outlineColor.a * color.a));
        }
    }
    addGlyphs(mesh, rect, layout, {0, 0}, color);
}

void Text::addGlyphs(UiMesh& mesh, const UiRect& rect, const TextLayout& layout, const Vector2& offset,
                     const Color& tone) const {
    const FontAtlas& atlas = font();
    // Scales from the baked glyph size to the size the layout settled on, which a best fit can
    // make different from fontSize.
    const float k = layout.fontSize / atlas.bakedSize();
    const Color32 c = tone.toColor32();
    float top = rect.yMax();
    // A block 30 high centred on y = 50 has its top at 65.
    if (row(alignment) == 1) top = rect.center().y + layout.height() / 2;
    if (row(alignment) == 2) top = rect.y + layout.height();
    float baseline = top - layout.ascent + offset.y;
    for (const TextLine& line : layout.lines) {
        float pen = rect.x + offset.x;
        if (column(alignment) == 1) pen = rect.center().x - line.width / 2 + offset.x;
        if (column(alignment) == 2) pen = rect.xMax() - line.width + offset.x;
        // The loop header has no step: nextCodepoint() moves pos past the character it reads.
        for (size_t pos = 0; pos < line.text.size();) {
            const Glyph& g = atlas.glyph(FontAtlas::nextCodepoint(line.text, pos));
            // Glyphs with no area, such as a space, add no quad but still advance the pen.
            if (g.x1 > g.x0 && g.y1 > g.y0) {
                const float x0 = pen + g.x0 * k, x1 = pen + g.x1 * k;
                const float yTop = baseline - g.y0 * k, yBottom = baseline - g.y1 * k;  // glyphs are y down
                mesh.addQuad({{x0, yBottom}, c, {g.u0, g.v1}}, {{x0, yTop}, c, {g.u0, g.v0}},
                             {{x1, yTop}, c, {g.u1, g.v0}}, {{x1, yBottom}, c, {g.u1, g.v1}});
            }
            pen += g.advance * k;
        }
        baseline -= layout.lineStep;
    }
}

} // namespace engine
