#pragma once
// The fonts texts are drawn with, rasterised once per file and kept for the
// run. A font that cannot be loaded is reported once and replaced by the
// render module's built-in font, so a text never disappears.
#include <string>

namespace engine {

class FontAtlas;

class UiFonts {
public:
    /// The atlas of a TrueType file (loaded on first use).
    static const FontAtlas& get(const std::string& path);
    /// The size glyphs are rasterised at, pixels; other sizes scale from it.
    static constexpr float kBakedSize = 48;
};

} // namespace engine
