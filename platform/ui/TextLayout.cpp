/*
 * Splits text into measured lines. build() cuts at each newline and hands the pieces to
 * wrapParagraph(), which fills lines word by word; height() and width() then work from the stored
 * lines and metrics.
 */
#include "platform/ui/TextLayout.h"

#include "platform/render/FontAtlas.h"

#include <algorithm>

namespace engine {

float TextLayout::height() const {
    if (lines.empty()) return 0;
    // Only the gaps between lines use lineStep: three lines with ascent 10, descent 4 and step 16
    // are 10 + 4 + 32 = 46 high.
    return ascent + descent + lineStep * static_cast<float>(lines.size() - 1);
}

float TextLayout::width() const {
    float widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.width);
    return widest;
}

namespace {

void wrapParagraph(const FontAtlas& font, std::string_view paragraph, float size, float maxWidth,
                   std::vector<TextLine>& out) {
    if (maxWidth <= 0) {
        out.push_back({std::string(paragraph), font.measure(paragraph, size)});
        return;
    }
    TextLine line;
    size_t pos = 0;
    // Using <= lets an empty paragraph through once, so a blank line still yields a line.
    while (pos <= paragraph.size()) {
        size_t end = paragraph.find(' ', pos);
        if (end == std::string_view::npos) end = paragraph.size();
        const std::string_view word = paragraph.substr(pos, end - pos);
        const std::string candidate = line.text.empty() ? std::string(word) : line.text + " " + std::string(word);
        const float candidateWidth = font.measure(candidate, size);
        // An empty line accepts any word, so one that is too wide is neither split nor preceded by
        // a blank line.
        if (candidateWidth <= maxWidth || line.text.empty()) {
            line = {candidate, candidateWidth};
        } else {
            out.push_back(line);
            line = {std::string(word), font.measure(word, size)};
        }
        pos = end + 1;
    }
    out.push_back(line);
}

} // namespace

TextLayout TextLayout::build(const FontAtlas& font, std::string_view text, float fontSize, float maxWidth,
                             float lineSpacing) {
    TextLayout layout;
    layout.fontSize = fontSize;
    layout.lineStep = font.lineHeight(fontSize) * lineSpacing;
    layout.ascent = font.ascent(fontSize);
    layout.descent = font.descent(fontSize);
    // Empty text keeps its metrics but has no lines, so its height is 0.
    if (text.empty()) return layout;
    size_t pos = 0;
    // A trailing newline adds an empty last line: "a\n" gives "a" and "".
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        wrapParagraph(font, text.substr(pos, end - pos), fontSize, maxWidth, layout.lines);
        pos = end + 1;
    }
    return layout;
}

} // namespace engine
