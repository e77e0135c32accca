/*
 * Draws shapes straight into an image, pixel by pixel on the CPU. Polygons, lines and discs go
 * through px and py, which turn metres into pixels and flip y, while rectangles and text are given
 * in pixels already. Every shape ends in blend, the one place that clips to the picture and mixes
 * with what is there, so a later call lies over an earlier one.
 */
#include "tools/levelcheck/MapCanvas.h"

#include <algorithm>
#include <cmath>

namespace levelcheck {

namespace {
constexpr float kTextPixels = 15;
}

MapCanvas::MapCanvas(int width, int height, float x0, float y0, float scale, int footer)
    : image_(width, height), x0_(x0), y0_(y0), scale_(scale), footer_(footer),
      font_(engine::FontAtlas::loadOrBuiltIn(engine::FontAtlas::kDefaultFontPath, kTextPixels)) {}

void MapCanvas::fill(engine::Rgba8 colour) { rect(0, 0, width(), height(), colour); }

void MapCanvas::blend(int x, int y, engine::Rgba8 c, float coverage) {
    // Callers rely on this test: lines and discs pass negative coverage for pixels beyond their
    // edge, and discs and text do not clip their loops.
    if (x < 0 || y < 0 || x >= width() || y >= height() || coverage <= 0) return;
    const float a = std::min(1.0f, coverage) * (c.a / 255.0f);
    const engine::Rgba8 d = image_.pixel(x, y);
    // Alpha 150 at full coverage gives a = 0.588, so 50 over 200 becomes 112. The picture itself
    // stays opaque.
    auto mix = [a](uint8_t to, uint8_t from) { return static_cast<uint8_t>(std::lround(from + (to - from) * a)); };
    image_.setPixel(x, y, {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), 255});
}

void MapCanvas::rect(int x, int y, int w, int h, engine::Rgba8 colour) {
    for (int row = std::max(0, y); row < std::min(height(), y + h); ++row) {
        for (int col = std::max(0, x); col < std::min(width(), x + w); ++col) blend(col, row, colour, 1);
    }
}

void MapCanvas::polygon(const std::vector<Point>& points, engine::Rgba8 colour) {
    if (points.size() < 3) return;
    float top = 1e30f, bottom = -1e30f;
    for (const auto& p : points) {
        top = std::min(top, py(p.second));
        bottom = std::max(bottom, py(p.second));
    }
    const int first = std::max(0, static_cast<int>(std::floor(top))), last = std::min(height() - 1, static_cast<int>(std::ceil(bottom)));
    std::vector<float> crossings;
    for (int row = first; row <= last; ++row) {
        const float y = row + 0.5f;
        crossings.clear();
        for (size_t i = 0; i < points.size(); ++i) {
            const Point& a = points[i];
            const Point& b = points[(i + 1) % points.size()];
            const float ay = py(a.second), by = py(b.second);
            // Counting an end that lies exactly on the row for one side only makes a corner
            // between two edges cross once, not twice, and keeps the crossings even in number. It
            // also skips level edges, so by - ay below is never zero.
            if ((ay <= y) == (by <= y)) continue;
            crossings.push_back(px(a.first) + (y - ay) / (by - ay) * (px(b.first) - px(a.first)));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Rounding fills the pixels whose centre lies inside: crossings at 10.4 and 14.6 fill
            // columns 10 to 14. Two polygons sharing an edge therefore neither overlap nor leave a
            // gap, which would show with a translucent colour.
            const int from = std::max(0, static_cast<int>(std::lround(crossings[i])));
            const int to = std::min(width(), static_cast<int>(std::lround(crossings[i + 1])));
            for (int col = from; col < to; ++col) blend(col, row, colour, 1);
        }
    }
}

void MapCanvas::line(Point a, Point b, float thickness, engine::Rgba8 colour) {
    const float ax = px(a.first), ay = py(a.second), bx = px(b.first), by = py(b.second);
    const float half = thickness / 2;
    const int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1)), x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1));
    const int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1)), y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1));
    const float dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    for (int y = std::max(0, y0); y <= std::min(height() - 1, y1); ++y) {
        for (int x = std::max(0, x0); x <= std::min(width() - 1, x1); ++x) {
            const float cx = x + 0.5f, cy = y + 0.5f;
            // The nearest point of the segment, as a share of its length. Clamping it gives the
            // line round ends, and a line of no length becomes a dot.
            const float t = length2 > 0 ? std::clamp(((cx - ax) * dx + (cy - ay) * dy) / length2, 0.0f, 1.0f) : 0;
            const float distance = std::hypot(cx - (ax + t * dx), cy - (ay + t * dy));
            blend(x, y, colour, half + 0.5f - distance);
        }
    }
}

void MapCanvas::disc(Point centre, float radius, engine::Rgba8 colour) {
    const float cx = px(centre.first), cy = py(centre.second);
    for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y) {
        for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
            blend(x, y, colour, radius + 0.5f - std::hypot(x + 0.5f - cx, y + 0.5f - cy));
        }
    }
}

int MapCanvas::text(int x, int y, const std::string& utf8, engine::Rgba8 colour) {
    const engine::Image& atlas = font_->texture()->image();
    const float baseline = y + font_->ascent(kTextPixels);
    // The pen keeps its fraction and only each glyph's place is rounded, so rounding errors do not
    // add up along the text.
    float pen = static_cast<float>(x);
    for (size_t pos = 0; pos < utf8.size();) {
        // nextCodepoint moves pos on, which is why the loop has no step of its own. A glyph with
        // an empty quad draws nothing but still advances the pen.
        const engine::Glyph& g = font_->glyph(engine::FontAtlas::nextCodepoint(utf8, pos));
        // The quad is in output pixels; the atlas may hold the glyph oversampled, so sample it.
        const int w = static_cast<int>(std::ceil(g.x1 - g.x0)), h = static_cast<int>(std::ceil(g.y1 - g.y0));
        for (int row = 0; row < h; ++row) {
            for (int col = 0; col < w; ++col) {
                const float u = g.u0 + (col + 0.5f) / std::max(1, w) * (g.u1 - g.u0);
                const float v = g.v0 + (row + 0.5f) / std::max(1, h) * (g.v1 - g.v0);
                const int tx = std::clamp(static_cast<int>(u * atlas.width()), 0, atlas.width() - 1);
                const int ty = std::clamp(static_cast<int>(v * atlas.height()), 0, atlas.height() - 1);
                blend(static_cast<int>(std::lround(pen + g.x0)) + col, static_cast<int>(std::lround(baseline + g.y0)) + row,
                      colour, atlas.pixel(tx, ty).a / 255.0f);
            }
        }
        pen += g.advance;
    }
    return static_cast<int>(pen) - x;
}

} // namespace levelcheck
