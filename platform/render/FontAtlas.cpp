/*
 * Builds a one-texture font atlas, either from a TrueType file or from the small built-in letters,
 * and answers text layout queries from it. Both builders fill a coverage buffer and the glyph list
 * in code point order, then have appendShapes add a disc and a white spot, and only then create
 * the texture, because that step changes the height and the glyphs' coordinates. Metrics stay in
 * pixels at the baked size, and measure() scales its sum to the requested one. Text is decoded by
 * nextCodepoint, whose result glyph() maps to a list entry.
 */
#include "platform/render/FontAtlas.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

// The one translation unit holding stb_rect_pack, stb_truetype and stb_easy_font code.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow"
#define STB_RECT_PACK_IMPLEMENTATION
#include <stb/stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

namespace engine {

namespace {

constexpr int kAtlasSize = 1024;  // pixels square: Latin-1 at 48 px fits with room
constexpr int kPadding = 2;       // pixels between glyphs so linear filtering never bleeds

// Colour stays white even where alpha is 0, so filtering across a glyph's edge does not mix in a
// dark fringe.
Image coverageToImage(const std::vector<unsigned char>& coverage, int w, int h) {
    Image image(w, h, {255, 255, 255, 0});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, {255, 255, 255, coverage[static_cast<size_t>(y) * w + x]});
    return image;
}

} // namespace

std::unique_ptr<FontAtlas> FontAtlas::load(const std::string& path, float pixelHeight, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font '" + path + "' could not be opened";
        return nullptr;
    }
    // stb_truetype keeps pointers into these bytes rather than copying them, so the buffer must
    // outlive every use of `info` below.
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    // A negative offset means the data holds no recognisable font, and must be ruled out before it
    // is passed on to stbtt_InitFont.
    if (file.empty() || stbtt_GetFontOffsetForIndex(file.data(), 0) < 0 ||
        !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0))) {
        error = "font '" + path + "' is not a TrueType font";
        return nullptr;
    }
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    // One slot per code point from kFirst to kLast, 224 in all; slot i belongs to kFirst + i.
    std::vector<stbtt_packedchar> packed(kLast - kFirst + 1);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, kPadding, nullptr);
    // Has to come before the range is packed, since it sets how wide each glyph is rasterised.
    stbtt_PackSetOversampling(&pack, 2, 1);  // sharper at the small sizes the UI scales down to
    const int ok = stbtt_PackFontRange(&pack, file.data(), 0, pixelHeight, static_cast<int>(kFirst),
                                       static_cast<int>(packed.size()), packed.data());
    // Releases the packer's working memory before the result is checked, so the failure return
    // leaks nothing.
    stbtt_PackEnd(&pack);
    if (!ok) {
        error = "font '" + path + "' does not fit its atlas at " + std::to_string(pixelHeight) + " px";
        return nullptr;
    }
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->bakedSize_ = pixelHeight;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Font units to pixels. stb gives the descent as a negative number below the baseline, hence
    // the sign changes in the next lines.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    atlas->ascent_ = static_cast<float>(ascent) * scale;
    atlas->descent_ = static_cast<float>(-descent) * scale;
    atlas->lineHeight_ = static_cast<float>(ascent - descent + gap) * scale;
    for (size_t i = 0; i < packed.size(); ++i) {
        // The pen restarts at 0 for each glyph, because the call advances it; the quad is then
        // relative to the glyph's own origin. The final 0 keeps fractional offsets instead of
        // snapping to whole pixels.
        float x = 0, y = 0;
        stbtt_aligned_quad q;
        stbtt_GetPackedQuad(packed.data(), kAtlasSize, kAtlasSize, static_cast<int>(i), &x, &y, &q, 0);
        atlas->glyphs_.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1, packed[i].xadvance});
    }
    // Needs the finished glyph list, whose v coordinates it rescales. The 1024 rows grow to 1092:
    // 2 of padding, 64 of disc, 2 of padding.
    const int height = appendShapes(coverage, kAtlasSize, kAtlasSize, *atlas);
    atlas->hasDisc_ = true;
    atlas->texture_ = Texture::create("font " + path, coverageToImage(coverage, kAtlasSize, height),
                                      TextureFilter::Linear, TextureWrap::Clamp);
    return atlas;
}

std::unique_ptr<FontAtlas> FontAtlas::builtIn() {
    // stb_easy_font draws letters from little rectangles; rasterise them once, 3x enlarged.
    constexpr int kScale = 3;
    constexpr int kCellW = 8 * kScale, kCellH = 14 * kScale;  // pixels per glyph cell
    constexpr int kColumns = 16;
    // Rounds up to whole rows: 224 glyphs in 16 columns take 14, for an atlas of 384 by 588 before
    // the shapes are added.
    constexpr int kRows = static_cast<int>((kLast - kFirst + 1 + kColumns - 1) / kColumns);
    std::vector<unsigned char> coverage(static_cast<size_t>(kColumns * kCellW) * kRows * kCellH, 0);
    const int atlasW = kColumns * kCellW, atlasH = kRows * kCellH;
    std::unique_ptr<FontAtlas> atlas(new FontAtlas());
    atlas->builtIn_ = true;
    atlas->bakedSize_ = 12.0f * kScale;
    atlas->ascent_ = 9.0f * kScale;
    atlas->descent_ = 3.0f * kScale;
    atlas->lineHeight_ = 12.0f * kScale;
    std::vector<char> quads(64 * 270);  // room for the busiest letter's rectangles
    for (uint32_t code = kFirst; code <= kLast; ++code) {
        const int index = static_cast<int>(code - kFirst);
        // Top-left texel of the glyph's cell: 'A' (65) has index 33, so column 1 and row 2, at
        // (24, 84).
        const int cx = (index % kColumns) * kCellW, cy = (index / kColumns) * kCellH;
        // stb_easy_font covers ASCII only, so codes from 127 up get the picture and advance of '?'
        // while keeping their own list entry.
        char text[2] = {static_cast<char>(code < 127 ? code : '?'), 0};
        const int count = stb_easy_font_print(0, 0, text, nullptr, quads.data(), static_cast<int>(quads.size()));
        for (int q = 0; q < count; ++q) {
            const auto* v = reinterpret_cast<const float*>(quads.data() + q * 64);  // 4 vertices of 16 bytes
            // Floats 0 and 1 are the first vertex's x and y; 8 and 9 belong to the third, the
            // opposite corner of the rectangle.
            const int x0 = static_cast<int>(v[0] * kScale), y0 = static_cast<int>(v[1] * kScale);
            const int x1 = static_cast<int>(v[8] * kScale), y1 = static_cast<int>(v[9] * kScale);
            // Clipped to the cell, so an oversized letter cannot spill into its neighbours or past
            // the buffer.
            for (int y = std::max(0, y0); y < std::min(kCellH, y1); ++y)
                for (int x = std::max(0, x0); x < std::min(kCellW, x1); ++x)
                    coverage[static_cast<size_t>(cy + y) * atlasW + cx + x] = 255;
        }
        const float advance = static_cast<float>(stb_easy_font_width(text) * kScale);
        const float w = static_cast<float>(kCellW), h = static_cast<float>(kCellH);
        // easy_font's origin is the top of the line: shift so the pen sits on the baseline.
        atlas->glyphs_.push_back({0, -atlas->ascent_, w, h - atlas->ascent_, cx / static_cast<float>(atlasW),
                                  cy / static_cast<float>(atlasH), (cx + w) / atlasW, (cy + h) / atlasH, advance});
    }
    const int height = appendShapes(coverage, atlasW, atlasH, *atlas);
    atlas->texture_ = Texture::create("built-in font", coverageToImage(coverage, atlasW, height),
                                      TextureFilter::Nearest, TextureWrap::Clamp);
    return atlas;
}

// Works for either atlas, provided it is at least 72 texels wide: the disc, the 4-texel block and
// the padding before each sit side by side.
int FontAtlas::appendShapes(std::vector<unsigned char>& coverage, int width, int height, FontAtlas& font) {
    // A strip of its own below the glyphs, so no font size can pack a letter over it; the
    // glyphs keep their texels, their coordinates shrink with the taller atlas.
    constexpr int kSide = 2 * kDiscHalf;
    constexpr int kBlock = 4;  // the white spot: linear filtering and mipmaps around its centre still read white
    const int top = height + kPadding;
    const int newHeight = top + kSide + kPadding;
    // The row width is unchanged, so growing the buffer only adds rows at the end and leaves
    // existing texels in place.
    coverage.resize(static_cast<size_t>(width) * newHeight, 0);
    // Keeps each v on the same texel row: with 1024 rows growing to 1092, v = 0.5 becomes about
    // 0.469, still row 512.
    const float shrink = static_cast<float>(height) / static_cast<float>(newHeight);
    for (Glyph& g : font.glyphs_) {
        g.v0 *= shrink;
        g.v1 *= shrink;
    }
    auto at = [&](int x, int y) -> unsigned char& { return coverage[static_cast<size_t>(y) * width + x]; };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            // Measured from the texel's centre to the disc's centre. Coverage is full up to 30.5,
            // about half (128) at 31 and zero from 31.5.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - kDiscHalf, static_cast<float>(y) + 0.5f - kDiscHalf);
            at(kPadding + x, top + y) = static_cast<unsigned char>(std::lround(255 * std::clamp(kDiscRadius + 0.5f - d, 0.0f, 1.0f)));
        }
    const int blockX = kPadding + kSide + kPadding;
    for (int y = top; y < top + kBlock; ++y)
        for (int x = blockX; x < blockX + kBlock; ++x) at(x, y) = 255;
    const auto w = static_cast<float>(width), h = static_cast<float>(newHeight);
    // The middle of the block, two texels from each of its sides.
    font.whiteUv_ = {(static_cast<float>(blockX) + kBlock * 0.5f) / w, (static_cast<float>(top) + kBlock * 0.5f) / h};
    font.discUvMin_ = {static_cast<float>(kPadding) / w, static_cast<float>(top) / h};
    font.discUvMax_ = {static_cast<float>(kPadding + kSide) / w, static_cast<float>(top + kSide) / h};
    return newHeight;
}

std::unique_ptr<FontAtlas> FontAtlas::loadOrBuiltIn(const std::string& path, float pixelHeight) {
    std::string error;
    if (auto atlas = load(path, pixelHeight, error)) return atlas;
    Log::error(error, "; texts use the built-in font instead");
    return builtIn();
}

const Glyph& FontAtlas::glyph(uint32_t codepoint) const {
    // Also catches control characters such as a tab. '?' lies inside the range, so the index below
    // is valid for every input.
    if (codepoint < kFirst || codepoint > kLast) codepoint = '?';
    return glyphs_[codepoint - kFirst];
}

// Adds up advances at the baked size and scales once at the end: advances 20 and 10 baked at 48
// measure 15 at size 24.
float FontAtlas::measure(std::string_view utf8, float size) const {
    float widest = 0, line = 0;
    for (size_t pos = 0; pos < utf8.size();) {
        const uint32_t c = nextCodepoint(utf8, pos);
        if (c == '\n') {
            widest = std::max(widest, line);
            line = 0;
            continue;
        }
        line += glyph(c).advance;
    }
    // The last line has no newline to close it, so it is compared here; empty text gives 0.
    return std::max(widest, line) * size / bakedSize_;
}

// Requires pos < text.size(). At least one byte is consumed per call, so loops like the one in
// measure() always finish.
uint32_t FontAtlas::nextCodepoint(std::string_view text, size_t& pos) {
    constexpr uint32_t kReplacement = 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) return lead;
    int extra = 0;
    uint32_t code = 0;
    // The lead byte's high bits tell how many bytes follow, and its low bits start the code: C3 A9
    // gives 3, then 3 * 64 + 0x29 = 233.
    if ((lead & 0xE0) == 0xC0) { extra = 1; code = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; code = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; code = lead & 0x07; }
    else return kReplacement;
    for (int i = 0; i < extra; ++i) {
        // A byte that doesn't continue the sequence is left unread: C3 followed by 'A' gives
        // U+FFFD, then 'A' on the next call.
        if (pos >= text.size() || (static_cast<unsigned char>(text[pos]) & 0xC0) != 0x80) return kReplacement;
        code = (code << 6) | (static_cast<unsigned char>(text[pos++]) & 0x3F);
    }
    return code;
}

} // namespace engine
