#pragma once
// Pictures drawn in code for materials and sprites: no image files to ship.
#include "platform/render/Image.h"

namespace engine {

class ProceduralTexture {
public:
    /// Squares of two colours, `cells` across each side.
    static Image checker(int size, int cells, const Color& a, const Color& b);
    /// Horizontal bands of two colours (hazard stripes run diagonally when `diagonal`).
    static Image stripes(int size, int bands, const Color& a, const Color& b, bool diagonal = false);
    /// Value noise around `base`, up to `amount` brighter or darker (asphalt, dirt, grass); same seed, same picture.
    static Image noise(int size, const Color& base, float amount, uint32_t seed);
    /// A white disc whose alpha falls off to the edge: the particle sprite.
    static Image softDot(int size);
};

} // namespace engine
