#pragma once
// Breaks a text into lines for a width and measures them; the Text widget
// places glyphs from the result.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FontAtlas;

struct TextLine {
    std::string text;
    float width = 0;  // canvas units
};

struct TextLayout {
    std::vector<TextLine> lines;
    float fontSize = 0;    // canvas units
    float lineStep = 0;    // baseline to baseline, canvas units
    float ascent = 0;      // baseline to the top of the first line
    float descent = 0;     // baseline to the bottom of the last line

    /// Height of the whole block, top of the first line to the bottom of the last.
    float height() const;
    /// Width of the widest line.
    float width() const;

    /// Lays out UTF-8 text; lines break at '\n' and, when maxWidth > 0, between words
    /// (a word wider than maxWidth keeps a line of its own).
    static TextLayout build(const FontAtlas& font, std::string_view text, float fontSize, float maxWidth,
                            float lineSpacing = 1);
};

} // namespace engine
