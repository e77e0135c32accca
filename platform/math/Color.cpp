/*
 * Converts float colours to and from hex text and bytes, and holds the blending, comparison and
 * printing that are not inline. Hex output passes through Color32, so it carries the same clamping
 * and rounding as the byte form.
 */
#include "platform/math/Color.h"

#include "platform/math/Color32.h"
#include "platform/math/Mathf.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace engine {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

uint8_t toByte(float channel) {
    // Clamping comes before the cast because a value above 255 would wrap in uint8_t; 0.5 gives
    // 127.5, which lround takes to 128.
    return static_cast<uint8_t>(std::lround(Mathf::clamp01(channel) * 255.0f));
}

} // namespace

std::optional<Color> Color::fromHex(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    int bytes[4] = {0, 0, 0, 255};
    // Each step reads one digit pair after the '#': i = 2 reads text[3] and text[4] into bytes[1].
    // Seven characters stop after i = 4, leaving alpha at 255.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int hi = hexDigit(text[i + 1]);
        const int lo = hexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return fromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

std::string Color::toHex() const {
    const Color32 c = toColor32();
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", c.r, c.g, c.b, c.a);
    return buffer;
}

Color Color::lerp(const Color& from, const Color& to, float t) { return lerpUnclamped(from, to, Mathf::clamp01(t)); }

bool Color::operator==(const Color& o) const {
    constexpr float kTolerance = 1e-5f;
    return std::fabs(r - o.r) < kTolerance && std::fabs(g - o.g) < kTolerance && std::fabs(b - o.b) < kTolerance &&
           std::fabs(a - o.a) < kTolerance;
}

Color32 Color::toColor32() const { return {toByte(r), toByte(g), toByte(b), toByte(a)}; }

std::ostream& operator<<(std::ostream& out, const Color& v) { return out << "RGBA(" << v.r << ", " << v.g << ", " << v.b << ", " << v.a << ")"; }

} // namespace engine
