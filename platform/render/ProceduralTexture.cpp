/*
 * Computes square pictures pixel by pixel from a few parameters. Each public function fills a
 * local Image and returns it, sharing no state between calls, so equal arguments give equal
 * pictures. The two-colour patterns convert their colours to bytes once and then only choose
 * between them, while the noise blends in floating point and converts at every pixel.
 */
#include "platform/render/ProceduralTexture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Integer hash to [0, 1): the same seed and cell always give the same value.
float hash01(uint32_t x, uint32_t y, uint32_t seed) {
    // Unsigned arithmetic wraps on overflow, so these large products are well defined and
    // repeatable.
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // Keeps 24 bits, which a float holds exactly, so the result stays below 1: at most 16777215 /
    // 16777216.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0x1000000);
}

} // namespace

Image ProceduralTexture::checker(int size, int cells, const Color& a, const Color& b) {
    Image image(size, size);
    const Rgba8 ca = Image::toRgba8(a), cb = Image::toRgba8(b);
    // The inner max keeps zero cells from dividing by zero; the outer one gives one-pixel squares
    // when cells exceeds size. The division truncates: size 10 with 4 cells gives 2-pixel squares,
    // so five fit across.
    const int cell = std::max(1, size / std::max(1, cells));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
    return image;
}

Image ProceduralTexture::stripes(int size, int bands, const Color& a, const Color& b, bool diagonal) {
    Image image(size, size);
    const Rgba8 ca = Image::toRgba8(a), cb = Image::toRgba8(b);
    // Same clamping as in checker. For diagonal stripes the width is counted along x + y, so each
    // row shifts the pattern by one pixel.
    const int band = std::max(1, size / std::max(1, bands));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) image.setPixel(x, y, (((diagonal ? x + y : y) / band) % 2 == 0) ? ca : cb);
    return image;
}

Image ProceduralTexture::noise(int size, const Color& base, float amount, uint32_t seed) {
    Image image(size, size);
    constexpr int kCell = 8;  // pixels between lattice points
    // The lattice wraps so the picture tiles without a seam.
    const auto lattice = static_cast<uint32_t>(std::max(1, size / kCell));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float fx = static_cast<float>(x) / kCell, fy = static_cast<float>(y) / kCell;
            const auto x0 = static_cast<uint32_t>(fx), y0 = static_cast<uint32_t>(fy);
            const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
            // Wraps lattice coordinates: at size 64 the lattice is 8, so pixel 63 blends point 7
            // with point 8 % 8 = 0, the one pixel 0 starts from.
            auto at = [&](uint32_t cx, uint32_t cy) { return hash01(cx % lattice, cy % lattice, seed); };
            const float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * tx;
            const float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * tx;
            const float v = (top + (bottom - top) * ty) * 2 - 1;
            // The sign of v picks white or black and its size the strength: v = -0.5 with amount
            // 0.2 goes 10% of the way to black.
            const Color c = v >= 0 ? mix(base, Color::white(), v * amount) : mix(base, Color::black(), -v * amount);
            image.setPixel(x, y, Image::toRgba8({c.r, c.g, c.b, base.a}));
        }
    }
    return image;
}

Image ProceduralTexture::softDot(int size) {
    Image image(size, size);
    const float r = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Measures from pixel centres, which keeps the dot symmetric: at size 2 the two
            // columns lie at -0.5 and 0.5.
            const float dx = (static_cast<float>(x) + 0.5f - r) / r, dy = (static_cast<float>(y) + 0.5f - r) / r;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float alpha = std::clamp(1.0f - d, 0.0f, 1.0f);
            // Squaring softens the falloff: halfway out, alpha 0.5 becomes 0.25 and is stored as
            // 64. Corners lie beyond distance 1 and were clamped to 0.
            image.setPixel(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(alpha * alpha * 255))});
        }
    }
    return image;
}

} // namespace engine
