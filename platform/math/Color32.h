#pragma once
// RGBA colour as four bytes, the packed form used for vertex colours and images.
#include <cstdint>

namespace engine {

struct Color;

struct Color32 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    uint8_t a = 255;

    /// Opaque black by default, or the given bytes.
    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    /// Channels as 0..1 floats.
    Color toColor() const;
    constexpr bool operator==(const Color32& o) const = default;
};

} // namespace engine
