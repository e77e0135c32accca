#pragma once
// A picture to draw a level's side view on: world metres in, pixels out, with
// the few shapes a map needs (filled polygons, thick lines, discs, text).
#include "platform/render/FontAtlas.h"
#include "platform/render/Image.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace levelcheck {

using Point = std::pair<float, float>; // world metres (x, y)

class MapCanvas {
public:
    /// A picture of `width` x `height` pixels showing world x from x0 at `scale` pixels a metre,
    /// world y from y0 at the bottom edge of the drawing area (which leaves `footer` pixels below).
    MapCanvas(int width, int height, float x0, float y0, float scale, int footer);

    void fill(engine::Rgba8 colour);
    /// A polygon given in world metres (any simple shape; even-odd rule).
    void polygon(const std::vector<Point>& points, engine::Rgba8 colour);
    /// A line in world metres, `thickness` pixels wide.
    void line(Point a, Point b, float thickness, engine::Rgba8 colour);
    /// A disc at a world point, `radius` pixels.
    void disc(Point centre, float radius, engine::Rgba8 colour);
    /// A rectangle in pixels (legends, bands).
    void rect(int x, int y, int w, int h, engine::Rgba8 colour);
    /// Text with its top-left corner at pixel (x, y); returns its width in pixels.
    int text(int x, int y, const std::string& utf8, engine::Rgba8 colour);

    /// Pixel column and row of a world point.
    float px(float x) const { return (x - x0_) * scale_; }
    float py(float y) const { return static_cast<float>(image_.height() - footer_) - (y - y0_) * scale_; }
    const engine::Image& image() const { return image_; }
    int width() const { return image_.width(); }
    int height() const { return image_.height(); }

private:
    void blend(int x, int y, engine::Rgba8 colour, float coverage);

    engine::Image image_;
    float x0_, y0_, scale_;
    int footer_;
    std::unique_ptr<engine::FontAtlas> font_;
};

} // namespace levelcheck
