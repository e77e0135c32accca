#pragma once
// Batched 2D drawing for the UI: coloured and textured triangles in pixel
// coordinates (origin top-left, y down), merged into as few draws as the
// texture changes allow. Shapes are tessellated here; the backend only uploads.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <string_view>
#include <vector>

namespace engine {

struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, top-left corner
    /// True when the point is inside (left and top edges included).
    bool contains(const Vector2& p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

struct Vertex2D {
    Vector2 position;  // pixels
    Vector2 uv;
    Rgba8 color;
};

struct Draw2D {
    const Texture* texture = nullptr;  // nullptr: plain white, the vertex colour alone
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    bool clipped = false;
    Rect2D clip;  // pixels; only with clipped
};

enum class TextAlign { Left, Center, Right };

class Batch2D {
public:
    /// Forgets everything drawn (not the solid texture); call once per frame before the UI draws.
    void clear();
    /// Draws solid shapes with a white spot of this font's atlas, so shapes and text share
    /// draw calls; nullptr goes back to the backend's plain white texture.
    void setSolidTexture(const FontAtlas* font);

    /// A solid rectangle.
    void fillRect(const Rect2D& r, const Color& color);
    /// A rectangle fading from `top` to `bottom` colour.
    void fillRectGradient(const Rect2D& r, const Color& top, const Color& bottom);
    /// A rectangle with rounded corners (radius in pixels) and a soft edge about a pixel wide.
    void fillRoundedRect(const Rect2D& r, float radius, const Color& color);
    /// A rectangle outline `thickness` pixels wide, inside the rectangle.
    void strokeRect(const Rect2D& r, float thickness, const Color& color);
    /// A disc.
    void fillCircle(const Vector2& centre, float radius, const Color& color);
    /// The part of a disc swept clockwise from 12 o'clock by `fill` (0..1): radial fill.
    void fillPie(const Vector2& centre, float radius, float fill, const Color& color);
    /// One triangle with a colour per corner.
    void fillTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Color& ca, const Color& cb,
                      const Color& cc);
    /// A picture (or the part `uv` of it) stretched over the rectangle, tinted.
    void drawImage(const Rect2D& r, const Texture* texture, const Color& tint = Color::white(),
                   const Rect2D& uv = {0, 0, 1, 1});

    /// Text with its top-left at `topLeft` (the box is `size` tall per line); returns its width in pixels.
    float drawText(const FontAtlas& font, std::string_view utf8, const Vector2& topLeft, float size, const Color& color);
    /// Text aligned inside a box, vertically centred; returns the width drawn.
    float drawTextInRect(const FontAtlas& font, std::string_view utf8, const Rect2D& box, float size, const Color& color,
                         TextAlign align = TextAlign::Left);
    /// Text with an outline of `outline` pixels around it.
    float drawTextOutlined(const FontAtlas& font, std::string_view utf8, const Vector2& topLeft, float size,
                           const Color& color, const Color& outlineColor, float outline);

    /// Clips what is drawn next to a rectangle (scroll views, masks) until popClip().
    void pushClip(const Rect2D& clip);
    /// Ends the innermost clip.
    void popClip();

    /// Vertices and indices so far; a mesh effect may rewrite colours of vertices [from, vertexCount()).
    size_t vertexCount() const { return vertices_.size(); }
    /// Indices so far (three per triangle).
    size_t indexCount() const { return indices_.size(); }
    /// One vertex, to rewrite its colour.
    Vertex2D& vertex(size_t i) { return vertices_[i]; }
    /// Every vertex, in drawing order.
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    /// Every index, three per triangle.
    const std::vector<uint32_t>& indices() const { return indices_; }
    /// Draw ranges in order, one per texture or clip change.
    const std::vector<Draw2D>& draws() const { return draws_; }

private:
    uint32_t addVertex(const Vector2& p, const Vector2& uv, const Color& c);
    void addTriangleIndices(uint32_t a, uint32_t b, uint32_t c);
    void useTexture(const Texture* texture);
    void useSolid() { useTexture(solidTexture_); }
    void fillConvex(const std::vector<Vector2>& outline, const Vector2& centre, const Color& color);
    bool useDisc(float radius) const;
    void addDiscPart(const Vector2& centre, const Vector2& corner, float radius, const Color& color);
    float drawTextLine(const FontAtlas& font, std::string_view utf8, Vector2 pen, float size, const Color& color);

    std::vector<Vertex2D> vertices_;
    std::vector<uint32_t> indices_;
    std::vector<Draw2D> draws_;
    std::vector<Rect2D> clips_;
    const Texture* solidTexture_ = nullptr;
    Vector2 solidUv_;
    bool hasDisc_ = false;  // the solid texture's font has a disc: round shapes as a few quads
    Vector2 discUvMin_, discUvMax_;
};

} // namespace engine
