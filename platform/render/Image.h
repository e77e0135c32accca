#pragma once
// An RGBA8 picture in memory: textures made in code, font atlases, screenshots.
// Row 0 is the top row.
#include "platform/math/Color.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba8&) const = default;
};

class Image {
public:
    Image() = default;
    /// A width x height picture filled with one colour.
    Image(int width, int height, Rgba8 fill = {0, 0, 0, 0});

    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    /// True when the picture has no pixels.
    bool empty() const { return width_ == 0 || height_ == 0; }
    /// Pixel at (x, y); x and y must be inside the picture.
    Rgba8 pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    /// Sets the pixel at (x, y), which must be inside.
    void setPixel(int x, int y, Rgba8 c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    /// The raw rows, top row first, four bytes a pixel.
    const uint8_t* data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }
    uint8_t* data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
    /// Swaps top and bottom rows (GL reads the framebuffer bottom row first).
    void flipVertically();

    /// Writes the picture as PNG; false and `error` set when the file cannot be written.
    bool writePng(const std::string& path, std::string& error) const;

    /// Converts a float colour (clamped to [0, 1]).
    static Rgba8 toRgba8(const Color& c);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Rgba8> pixels_;
};

} // namespace engine
