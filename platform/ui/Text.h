#pragma once
// A text widget: TrueType glyphs from a font atlas, aligned inside its
// rectangle, wrapped at word breaks, with an optional outline and an optional
// best fit that shrinks the size until the text fits.
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLayout.h"

#include <string>

namespace engine {

class FontAtlas;

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

enum class TextOverflow { Wrap, Overflow };

class Text : public Graphic {
public:
    /// An empty text, or one showing `text`, in DejaVu Sans.
    Text();
    explicit Text(std::string text);

    std::string fontPath;               // TrueType file; DejaVu Sans unless set
    int fontSize = 14;                  // canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    TextOverflow horizontalOverflow = TextOverflow::Wrap;
    float lineSpacing = 1;              // multiple of the font's line height
    bool bestFit = false;               // shrink from maxSize down to minSize until the text fits
    int minSize = 10;
    int maxSize = 40;
    bool outline = false;
    Color outlineColor = Color::black();
    Vector2 outlineDistance{1, -1};     // canvas units
    /// Listed among the state dump's texts (and so part of a run's hash). A text that shows what
    /// another run did (a ghost's split time) turns this off: it must not move this run's hash.
    bool dumped = true;

    /// The shown text (UTF-8).
    /// The settings read from template files, copied by Instantiate and dumped.
    const FieldTable& fields() const override;
    const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    /// The lines this text shows inside a rectangle of that size (best fit applied; valid until the next call).
    const TextLayout& layoutFor(const Vector2& size) const;
    /// Width of the text on one line at fontSize, canvas units.
    float preferredWidth() const;
    /// The font in use.
    const FontAtlas& font() const;

    void populateMesh(UiMesh& mesh, const UiRect& rect) const override;
    std::shared_ptr<Texture> texture() const override;

private:
    void addGlyphs(UiMesh& mesh, const UiRect& rect, const TextLayout& layout, const Vector2& offset,
                   const Color& tone) const;

    // The last layout and what it was made from: texts rarely change between
    // frames, and a best fit tries many sizes.
    struct LayoutCache {
        std::string text, fontPath;
        Vector2 size;
        int fontSize = 0, minSize = 0, maxSize = 0;
        float lineSpacing = 0;
        bool bestFit = false, valid = false;
        TextOverflow overflow = TextOverflow::Wrap;
        TextLayout layout;
    };
    TextLayout computeLayout(const Vector2& size) const;

    std::string text_;
    mutable LayoutCache cache_;
};

} // namespace engine
