/*
 * Collects shapes, images and text as vertices, indices and a list of draws, in painting order. A
 * drawing method first selects its texture through useTexture(), which starts a new draw when the
 * texture or the clip differs from the last one, then adds vertices and triangles that count
 * toward that last draw. Small round shapes are quads cut from the font atlas's disc when it has
 * one; others are triangle fans with a fading rim. Clips form a stack whose top applies to what is
 * drawn next.
 */
#include "platform/render/Batch2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530718f;
constexpr float kFeather = 1.0f;         // pixels of soft edge on curved shapes
constexpr float kMaxArcGap = 0.25f;      // pixels a segment's middle may fall inside the true arc
constexpr int kMinArcSegments = 4;
// Radii up to this draw from the font atlas's disc (magnified at most about 1.5 times, its
// soft rim stays near a pixel); larger ones are tessellated.
constexpr float kMaxDiscRadius = 48.0f;

// As few segments as keep each chord within kMaxArcGap of the arc: big radii need longer
// chords for the same smoothness, so a large dial costs little more than a small one.
int arcSegments(float radius, float turns) {
    // Keeps the formula below in range: radius 0 would divide by zero, and under 0.125 the acos
    // argument would fall below -1 and give NaN.
    if (radius <= kMaxArcGap) return kMinArcSegments;
    // A chord's middle lies radius * (1 - cos(step / 2)) inside the arc; this solves that for the
    // allowed gap. A full circle gets 45 segments at radius 100 and 89 at radius 400, so four
    // times the radius costs only about twice the segments.
    const float step = 2 * std::acos(1 - kMaxArcGap / radius);  // radians per segment
    return std::max(kMinArcSegments, static_cast<int>(std::ceil(kTwoPi * turns / step)));
}

// Only alpha drops to zero; keeping the colour stops the fade from drifting toward another hue.
Color transparentOf(const Color& c) { return {c.r, c.g, c.b, 0}; }

} // namespace

// Affects only shapes added afterwards. The batch keeps a raw pointer, so the texture must live as
// long as draws that name it are in use.
void Batch2D::setSolidTexture(const FontAtlas* font) {
    solidTexture_ = font ? font->texture().get() : nullptr;
    solidUv_ = font ? font->whiteUv() : Vector2{};
    hasDisc_ = font && font->hasDisc();
    discUvMin_ = font ? font->discUvMin() : Vector2{};
    discUvMax_ = font ? font->discUvMax() : Vector2{};
}

bool Batch2D::useDisc(float radius) const { return hasDisc_ && radius <= kMaxDiscRadius; }

// The part of the atlas disc between its centre and one corner of its square, stretched so
// the rim lies `radius` pixels from `centre`; `corner` gives the direction (+-1, +-1), or
// (0, 0) for the whole disc.
void Batch2D::addDiscPart(const Vector2& centre, const Vector2& corner, float radius, const Color& color) {
    useSolid();
    // The disc's square reaches kDiscHalf from its centre but the rim lies at kDiscRadius, so the
    // quad grows by the same ratio to put the rim at `radius`.
    const float reach = radius * static_cast<float>(FontAtlas::kDiscHalf) / FontAtlas::kDiscRadius;
    const Vector2 middle = (discUvMin_ + discUvMax_) * 0.5f;
    // Testing x alone is enough, since a corner direction has x at +1 or -1.
    const bool whole = corner.x == 0;
    const Vector2 p0 = whole ? centre - Vector2{reach, reach} : centre;
    const Vector2 p1 = whole ? centre + Vector2{reach, reach} : centre + corner * reach;
    const Vector2 uv0 = whole ? discUvMin_ : middle;
    const Vector2 uv1 = whole ? discUvMax_
                              : Vector2{corner.x < 0 ? discUvMin_.x : discUvMax_.x, corner.y < 0 ? discUvMin_.y : discUvMax_.y};
    // For corners (1, -1) and (-1, 1) the quad is mirrored and its triangles wind the other way,
    // so a backend that culls by winding would lose them.
    const uint32_t a = addVertex(p0, uv0, color);
    const uint32_t b = addVertex({p1.x, p0.y}, {uv1.x, uv0.y}, color);
    const uint32_t c = addVertex(p1, uv1, color);
    const uint32_t d = addVertex({p0.x, p1.y}, {uv0.x, uv1.y}, color);
    addTriangleIndices(a, b, c);
    addTriangleIndices(a, c, d);
}

// Clips go too, so a pushClip() left without its popClip() cannot reach into the next frame. The
// vectors keep their capacity for reuse.
void Batch2D::clear() {
    vertices_.clear();
    indices_.clear();
    draws_.clear();
    clips_.clear();
}

uint32_t Batch2D::addVertex(const Vector2& p, const Vector2& uv, const Color& c) {
    vertices_.push_back({p, uv, Image::toRgba8(c)});
    // The index counts from the start of the whole batch, not of the current draw, so all draws
    // share one vertex list.
    return static_cast<uint32_t>(vertices_.size() - 1);
}

void Batch2D::addTriangleIndices(uint32_t a, uint32_t b, uint32_t c) {
    indices_.insert(indices_.end(), {a, b, c});
    // Needs a draw in the list, so useTexture() or useSolid() must have run since clear().
    draws_.back().indexCount += 3;
}

void Batch2D::useTexture(const Texture* texture) {
    const bool clipped = !clips_.empty();
    const Rect2D clip = clipped ? clips_.back() : Rect2D{};
    if (!draws_.empty()) {
        const Draw2D& last = draws_.back();
        // Clips are compared by value: popping a clip and pushing an equal one goes on with the
        // same draw.
        const bool sameClip = last.clipped == clipped &&
                              (!clipped || (last.clip.x == clip.x && last.clip.y == clip.y &&
                                            last.clip.width == clip.width && last.clip.height == clip.height));
        if (last.texture == texture && sameClip) return;
        // A draw that got no triangles, such as text made only of spaces, is replaced here. The
        // last draw in the list can still be empty.
        if (last.indexCount == 0) draws_.pop_back();
    }
    draws_.push_back({texture, static_cast<uint32_t>(indices_.size()), 0, clipped, clip});
}

void Batch2D::fillRect(const Rect2D& r, const Color& color) { fillRectGradient(r, color, color); }

void Batch2D::fillRectGradient(const Rect2D& r, const Color& top, const Color& bottom) {
    useSolid();
    const uint32_t a = addVertex({r.x, r.y}, solidUv_, top);
    const uint32_t b = addVertex({r.x + r.width, r.y}, solidUv_, top);
    const uint32_t c = addVertex({r.x + r.width, r.y + r.height}, solidUv_, bottom);
    const uint32_t d = addVertex({r.x, r.y + r.height}, solidUv_, bottom);
    addTriangleIndices(a, b, c);
    addTriangleIndices(a, c, d);
}

void Batch2D::strokeRect(const Rect2D& r, float t, const Color& color) {
    // Half the shorter side is the limit, where opposite bars meet: a 100 by 10 rectangle with
    // thickness 8 uses 5, and the side bars shrink to height 0.
    t = std::min({t, r.width * 0.5f, r.height * 0.5f});
    fillRect({r.x, r.y, r.width, t}, color);
    fillRect({r.x, r.y + r.height - t, r.width, t}, color);
    // The side bars start below the top bar and end above the bottom one; painting the corners
    // twice would show with a translucent colour.
    fillRect({r.x, r.y + t, t, r.height - 2 * t}, color);
    fillRect({r.x + r.width - t, r.y + t, t, r.height - 2 * t}, color);
}

// A fan from `centre` over the outline, then a ring fading to transparent
// just outside it, so curved edges look smooth without multisampling.
void Batch2D::fillConvex(const std::vector<Vector2>& outline, const Vector2& centre, const Color& color) {
    // The vertices are the centre, then n outline points, then n faded ones, so point i sits at
    // inner + i and its faded partner at outer + i. The centre must lie inside the outline,
    // because both the fan and the fade run outward from it.
    useSolid();
    const size_t n = outline.size();
    const uint32_t middle = addVertex(centre, solidUv_, color);
    const auto inner = static_cast<uint32_t>(vertices_.size());
    for (const Vector2& p : outline) addVertex(p, solidUv_, color);
    const auto outer = static_cast<uint32_t>(vertices_.size());
    for (const Vector2& p : outline) {
        const Vector2 out = (p - centre).normalized();
        addVertex(p + out * kFeather, solidUv_, transparentOf(color));
    }
    for (uint32_t i = 0; i < n; ++i) {
        // The wrap joins the last point to the first, so callers need not repeat the first point.
        const uint32_t j = (i + 1) % static_cast<uint32_t>(n);
        addTriangleIndices(middle, inner + i, inner + j);
        addTriangleIndices(inner + i, outer + i, outer + j);
        addTriangleIndices(inner + i, outer + j, inner + j);
    }
}

void Batch2D::fillRoundedRect(const Rect2D& r, float radius, const Color& color) {
    // Past half the shorter side the corners would overlap: a 100 by 40 box asked for radius 30
    // gets 20 and has fully round ends.
    radius = std::clamp(radius, 0.0f, std::min(r.width, r.height) * 0.5f);
    if (radius < 0.5f) {
        fillRect(r, color);
        return;
    }
    if (useDisc(radius)) {
        // A quarter disc in each corner and three plain rectangles between them.
        const float left = r.x + radius, right = r.x + r.width - radius;
        const float top = r.y + radius, bottom = r.y + r.height - radius;
        addDiscPart({left, top}, {-1, -1}, radius, color);
        addDiscPart({right, top}, {1, -1}, radius, color);
        addDiscPart({right, bottom}, {1, 1}, radius, color);
        addDiscPart({left, bottom}, {-1, 1}, radius, color);
        // The middle column runs the full height, and the strips beside it fill the space between
        // corners. With that 100 by 40 box top equals bottom, so only the column, 60 wide, is
        // added.
        if (right > left) fillRect({left, r.y, right - left, r.height}, color);
        if (bottom > top) {
            fillRect({r.x, top, radius, bottom - top}, color);
            fillRect({right, top, radius, bottom - top}, color);
        }
        return;
    }
    const int steps = arcSegments(radius, 0.25f);
    const Vector2 corners[4] = {{r.x + r.width - radius, r.y + radius},
                                {r.x + r.width - radius, r.y + r.height - radius},
                                {r.x + radius, r.y + r.height - radius},
                                {r.x + radius, r.y + radius}};
    std::vector<Vector2> outline;
    // The order of `corners` must match the start angles: corner 0 sweeps from straight up to
    // straight right, and each next one starts a quarter turn later.
    for (int corner = 0; corner < 4; ++corner) {
        // Clockwise on screen (y down): top-right, bottom-right, bottom-left, top-left.
        const float start = kTwoPi * (static_cast<float>(corner) * 0.25f - 0.25f);
        // Both ends of the quarter are included, so the straight sides appear as the joins between
        // one corner's last point and the next one's first. Radius 60 gives 9 steps, thus 10
        // points per corner.
        for (int s = 0; s <= steps; ++s) {
            const float a = start + kTwoPi * 0.25f * static_cast<float>(s) / static_cast<float>(steps);
            outline.push_back(corners[corner] + Vector2{std::cos(a), std::sin(a)} * radius);
        }
    }
    fillConvex(outline, {r.x + r.width * 0.5f, r.y + r.height * 0.5f}, color);
}

void Batch2D::fillCircle(const Vector2& centre, float radius, const Color& color) {
    if (useDisc(radius)) return addDiscPart(centre, {0, 0}, radius, color);
    const int steps = arcSegments(radius, 1);
    std::vector<Vector2> outline;
    // Stops before the full turn, because fillConvex() closes the ring itself.
    for (int s = 0; s < steps; ++s) {
        const float a = kTwoPi * static_cast<float>(s) / static_cast<float>(steps);
        outline.push_back(centre + Vector2{std::cos(a), std::sin(a)} * radius);
    }
    fillConvex(outline, centre, color);
}

void Batch2D::fillPie(const Vector2& centre, float radius, float fill, const Color& color) {
    fill = std::clamp(fill, 0.0f, 1.0f);
    if (fill <= 0) return;
    // A full pie can use the atlas disc this way; a partial one is always built from triangles.
    if (fill >= 1) return fillCircle(centre, radius, color);
    useSolid();
    const int steps = arcSegments(radius, fill);
    const uint32_t middle = addVertex(centre, solidUv_, color);
    uint32_t prevInner = 0, prevOuter = 0;
    // Step 0 only lays the first pair of rim points; each later step adds one wedge and its piece
    // of fading rim. The two straight sides get no fade.
    for (int s = 0; s <= steps; ++s) {
        // 12 o'clock is -y on screen; clockwise on screen is increasing angle with y down.
        const float a = -kTwoPi * 0.25f + kTwoPi * fill * static_cast<float>(s) / static_cast<float>(steps);
        const Vector2 dir{std::cos(a), std::sin(a)};
        const uint32_t in = addVertex(centre + dir * radius, solidUv_, color);
        const uint32_t out = addVertex(centre + dir * (radius + kFeather), solidUv_, transparentOf(color));
        if (s > 0) {
            addTriangleIndices(middle, prevInner, in);
            addTriangleIndices(prevInner, prevOuter, out);
            addTriangleIndices(prevInner, out, in);
        }
        prevInner = in;
        prevOuter = out;
    }
}

void Batch2D::fillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& ca, const Color& cb,
                           const Color& cc) {
    useSolid();
    const uint32_t ia = addVertex(a, solidUv_, ca);
    const uint32_t ib = addVertex(b, solidUv_, cb);
    const uint32_t ic = addVertex(c, solidUv_, cc);
    addTriangleIndices(ia, ib, ic);
}

// `uv` is a corner plus a size in fractions of the texture: {0.5, 0, 0.5, 1} shows the right half.
void Batch2D::drawImage(const Rect2D& r, const Texture* texture, const Color& tint, const Rect2D& uv) {
    useTexture(texture);
    const uint32_t a = addVertex({r.x, r.y}, {uv.x, uv.y}, tint);
    const uint32_t b = addVertex({r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, tint);
    const uint32_t c = addVertex({r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y + uv.height}, tint);
    const uint32_t d = addVertex({r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, tint);
    addTriangleIndices(a, b, c);
    addTriangleIndices(a, c, d);
}

// `pen` is a copy that starts on the baseline, so the caller's position stays put. The result is
// the sum of the advances, not the extent of the visible ink.
float Batch2D::drawTextLine(const FontAtlas& font, std::string_view utf8, Vector2 pen, float size, const Color& color) {
    useTexture(font.texture().get());
    // Glyph boxes and advances are in pixels at the baked size: text of size 16 from a font baked
    // at 32 is scaled by 0.5.
    const float scale = size / font.bakedSize();
    const float startX = pen.x;
    for (size_t pos = 0; pos < utf8.size();) {
        // nextCodepoint() moves `pos` on; the loop has no other step.
        const uint32_t code = FontAtlas::nextCodepoint(utf8, pos);
        const Glyph& g = font.glyph(code);
        // Spaces and glyphs without width get no quad but still move the pen.
        if (code != ' ' && g.x1 > g.x0) {
            const uint32_t a = addVertex({pen.x + g.x0 * scale, pen.y + g.y0 * scale}, {g.u0, g.v0}, color);
            const uint32_t b = addVertex({pen.x + g.x1 * scale, pen.y + g.y0 * scale}, {g.u1, g.v0}, color);
            const uint32_t c = addVertex({pen.x + g.x1 * scale, pen.y + g.y1 * scale}, {g.u1, g.v1}, color);
            const uint32_t d = addVertex({pen.x + g.x0 * scale, pen.y + g.y1 * scale}, {g.u0, g.v1}, color);
            addTriangleIndices(a, b, c);
            addTriangleIndices(a, c, d);
        }
        pen.x += g.advance * scale;
    }
    return pen.x - startX;
}

float Batch2D::drawText(const FontAtlas& font, std::string_view utf8, const Vector2& topLeft, float size,
                        const Color& color) {
    float widest = 0;
    Vector2 pen{topLeft.x, topLeft.y + font.ascent(size)};
    size_t start = 0;
    // The <= lets a last empty line count: "ab\n" draws "ab" and then an empty line. Without a
    // further newline, find() gives npos and min() cuts it to the end of the text.
    while (start <= utf8.size()) {
        const size_t end = std::min(utf8.find('\n', start), utf8.size());
        widest = std::max(widest, drawTextLine(font, utf8.substr(start, end - start), pen, size, color));
        pen.y += font.lineHeight(size);
        start = end + 1;
    }
    return widest;
}

float Batch2D::drawTextInRect(const FontAtlas& font, std::string_view utf8, const Rect2D& box, float size,
                              const Color& color, TextAlign align) {
    const float width = font.measure(utf8, size);
    const auto lines = static_cast<float>(std::count(utf8.begin(), utf8.end(), '\n') + 1);
    // The last line needs only ascent and descent, not a full line height: three lines with line
    // height 20, ascent 15 and descent 5 take 60 pixels.
    const float height = font.lineHeight(size) * (lines - 1) + font.ascent(size) + font.descent(size);
    float x = box.x;
    // Alignment moves the block as a whole; its lines share one left edge. Text larger than the
    // box sticks out, as nothing here clips it.
    if (align == TextAlign::Center) x = box.x + (box.width - width) * 0.5f;
    if (align == TextAlign::Right) x = box.x + box.width - width;
    return drawText(font, utf8, {x, box.y + (box.height - height) * 0.5f}, size, color);
}

float Batch2D::drawTextOutlined(const FontAtlas& font, std::string_view utf8, const Vector2& topLeft, float size,
                                const Color& color, const Color& outlineColor, float outline) {
    static constexpr Vector2 kDirections[8] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1},
                                               {0.7071f, 0.7071f}, {-0.7071f, 0.7071f},
                                               {0.7071f, -0.7071f}, {-0.7071f, -0.7071f}};
    // Eight shifted copies go underneath and the text last, on top. The diagonals use 0.7071 so
    // each copy is shifted by the same distance. This costs nine times the glyph quads of plain
    // text.
    for (const Vector2& d : kDirections) drawText(font, utf8, topLeft + d * outline, size, outlineColor);
    return drawText(font, utf8, topLeft, size, color);
}

void Batch2D::pushClip(const Rect2D& clip) {
    if (clips_.empty()) {
        clips_.push_back(clip);
        return;
    }
    // A clip inside a clip shows only where both do.
    const Rect2D& outer = clips_.back();
    // `outer` points into clips_, so it must not be read after the push_back() below. An outer
    // clip from 0 to 100 and a new one from 80 to 130 leave x 80, width 20.
    const float x0 = std::max(outer.x, clip.x), y0 = std::max(outer.y, clip.y);
    const float x1 = std::min(outer.x + outer.width, clip.x + clip.width);
    const float y1 = std::min(outer.y + outer.height, clip.y + clip.height);
    // Clips that do not meet give size 0 rather than a negative one, and are still pushed so that
    // popClip() stays paired.
    clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
}

// An extra call does nothing. The draw list is not touched here; the next shape compares clips and
// starts a new draw if needed.
void Batch2D::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

} // namespace engine
