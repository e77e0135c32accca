#pragma once
// A font rasterised once into a texture (stb_truetype), for Batch2D text.
// Sizes other than the baked one are drawn scaled from the same atlas.
#include "platform/math/Vector2.h"
#include "platform/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Glyph {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels at the baked size, from the pen on the baseline, y down
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas texture coordinates
    float advance = 0;                     // pixels at the baked size
};

class FontAtlas {
public:
    /// The font the game ships with (DejaVu Sans from fonts-dejavu-core).
    static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    /// Rasterises a TrueType file at `pixelHeight`; nullptr and `error` naming the file when it fails.
    static std::unique_ptr<FontAtlas> load(const std::string& path, float pixelHeight, std::string& error);
    /// A plain built-in font that needs no file: text stays readable when the font is missing.
    static std::unique_ptr<FontAtlas> builtIn();
    /// load(), or on failure one log line naming the file and the built-in font.
    static std::unique_ptr<FontAtlas> loadOrBuiltIn(const std::string& path, float pixelHeight);

    /// Glyph of a code point; '?' for code points the atlas does not hold.
    const Glyph& glyph(uint32_t codepoint) const;
    /// The size the glyphs were rasterised at, pixels.
    float bakedSize() const { return bakedSize_; }
    /// Baseline to top of the tallest letters, and baseline to bottom of descenders (positive), pixels at `size`.
    float ascent(float size) const { return ascent_ * size / bakedSize_; }
    float descent(float size) const { return descent_ * size / bakedSize_; }
    /// Distance between baselines of two lines, pixels at `size`.
    float lineHeight(float size) const { return lineHeight_ * size / bakedSize_; }
    /// Width of the widest line of UTF-8 text drawn at `size`, pixels.
    float measure(std::string_view utf8, float size) const;
    /// The atlas picture: white, glyph coverage in alpha.
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    /// Texture coordinates of an opaque white spot in the atlas: solid shapes drawn with it share
    /// text's draw call (Batch2D::setSolidTexture).
    const Vector2& whiteUv() const { return whiteUv_; }
    /// A white disc filling a square of the atlas, with a one-texel soft rim: smoothly
    /// filtered, it draws round shapes as a few quads. False for the built-in font, whose
    /// atlas is sampled without filtering.
    bool hasDisc() const { return hasDisc_; }
    /// Texture coordinates of the disc square's top-left and bottom-right corners.
    const Vector2& discUvMin() const { return discUvMin_; }
    const Vector2& discUvMax() const { return discUvMax_; }
    /// Texels from the square's centre to its side, and to the middle of the disc's rim.
    static constexpr int kDiscHalf = 32;
    static constexpr float kDiscRadius = 31;
    /// True for the built-in stand-in.
    bool isBuiltIn() const { return builtIn_; }

    /// Decodes one UTF-8 code point at `pos` and moves past it (bad bytes give U+FFFD).
    static uint32_t nextCodepoint(std::string_view text, size_t& pos);

private:
    FontAtlas() = default;
    static constexpr uint32_t kFirst = 32;
    static constexpr uint32_t kLast = 255;  // printable ASCII and Latin-1

    std::vector<Glyph> glyphs_;  // kFirst..kLast
    std::shared_ptr<Texture> texture_;
    /// Rows below the glyphs for the white spot and the disc; returns the atlas's new height.
    static int appendShapes(std::vector<unsigned char>& coverage, int width, int height, FontAtlas& font);

    float bakedSize_ = 1, ascent_ = 0, descent_ = 0, lineHeight_ = 1;
    Vector2 whiteUv_, discUvMin_, discUvMax_;
    bool hasDisc_ = false;
    bool builtIn_ = false;
};

} // namespace engine
