/*
 * Turns yes-or-no shape tests into white textures whose alpha is the share of each pixel the shape
 * covers. The shape functions supply a test and rasterise() samples it, making a new texture on
 * every call. named() keeps one sprite per known name in a static map, and nameOf() searches that
 * map by pointer to get the name back.
 */
#include "platform/ui/SpriteShapes.h"

#include "platform/render/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

namespace engine {

namespace {

constexpr int kSamples = 4;  // per axis, per pixel: 16 samples give soft edges

// Rasterises an inside test over [-1, 1]^2 (+y up) into white with coverage in alpha.
std::shared_ptr<Sprite> rasterise(const std::string& name, int size, const std::function<bool(float, float)>& inside) {
    size = std::max(size, 2);
    // Pixels start white with zero alpha, so linear filtering at an edge blends only the alpha and
    // brings in no dark fringe.
    Image image(size, size, {255, 255, 255, 0});
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Samples sit at the centres of a 4 by 4 grid in the pixel. With size 2, the
                    // first sample of pixel 0 gives x = 0.125 / 2 * 2 - 1 = -0.875, and y is
                    // mirrored to 0.875 because image rows run downwards.
                    const float x = (px + (sx + 0.5f) / kSamples) / size * 2 - 1;
                    const float y = 1 - (py + (sy + 0.5f) / kSamples) / size * 2;
                    hits += inside(x, y) ? 1 : 0;
                }
            }
            // Integer division rounds down: 8 hits of 16 give 127, all 16 give 255.
            image.setPixel(px, py, {255, 255, 255, static_cast<uint8_t>(hits * 255 / (kSamples * kSamples))});
        }
    }
    return Sprite::fromImage(name + " " + std::to_string(size) + "px", std::move(image));
}

// Point-in-polygon by crossings (even-odd).
bool insidePolygon(const std::vector<Vector2>& poly, float x, float y) {
    bool in = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vector2& a = poly[i];
        const Vector2& b = poly[j];
        // The first test needs the edge's ends on different sides of y, which also rules out a
        // zero divisor for horizontal edges.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
    }
    return in;
}

} // namespace

std::shared_ptr<Sprite> SpriteShapes::disc(int size) {
    return rasterise("disc", size, [](float x, float y) { return x * x + y * y <= 1; });
}

std::shared_ptr<Sprite> SpriteShapes::ring(int size, int thickness) {
    // The shape is 2 units across, so pixels convert by 2 / size: 64 pixels with thickness 8 give
    // an inner radius of 1 - 16 / 64 = 0.75. The lower bound of 2 matches the one in rasterise().
    const float inner = 1 - 2.0f * static_cast<float>(thickness) / static_cast<float>(std::max(size, 2));
    return rasterise("ring", size, [inner](float x, float y) {
        const float r2 = x * x + y * y;
        return r2 <= 1 && r2 >= inner * inner;
    });
}

std::shared_ptr<Sprite> SpriteShapes::star(int size) {
    constexpr float kInner = 0.4f;  // inner radius as a fraction of the outer
    constexpr float kPi = 3.14159265358979f;
    std::vector<Vector2> poly;
    for (int i = 0; i < 10; ++i) {
        const float r = i % 2 == 0 ? 1.0f : kInner;
        // Points are 36 degrees apart starting straight up, with even ones on the outer radius and
        // odd ones on the inner.
        const float a = kPi / 2 + static_cast<float>(i) * kPi / 5;
        poly.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return rasterise("star", size, [poly](float x, float y) { return insidePolygon(poly, x, y); });
}

std::shared_ptr<Sprite> SpriteShapes::arrow(int size) {
    const std::vector<Vector2> poly{{-0.7f, -0.9f}, {-0.7f, 0.9f}, {0.9f, 0}};
    return rasterise("arrow", size, [poly](float x, float y) { return insidePolygon(poly, x, y); });
}

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& namedSprites() {
    static std::map<std::string, std::shared_ptr<Sprite>> made;
    return made;
}
} // namespace

std::shared_ptr<Sprite> SpriteShapes::named(const std::string& name) {
    constexpr int kSize = 64;      // pixels
    constexpr int kRingWidth = 8;  // pixels
    auto& made = namedSprites();
    if (auto it = made.find(name); it != made.end()) return it->second;
    std::shared_ptr<Sprite> sprite;
    if (name == "disc") sprite = disc(kSize);
    else if (name == "ring") sprite = ring(kSize, kRingWidth);
    else if (name == "star") sprite = star(kSize);
    else if (name == "arrow") sprite = arrow(kSize);
    else return nullptr;
    made.emplace(name, sprite);
    return sprite;
}

std::string SpriteShapes::nameOf(const std::shared_ptr<Sprite>& sprite) {
    for (const auto& [name, made] : namedSprites()) {
        // Compares identity, not looks: a sprite from disc(64) is a different object from
        // named("disc") and has no name here.
        if (made == sprite) return name;
    }
    return {};
}

} // namespace engine
