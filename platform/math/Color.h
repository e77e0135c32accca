#pragma once
// Linear RGBA colour, each channel a float, normally 0..1.
#include <optional>
#include <iosfwd>
#include <string>
#include <string_view>

namespace engine {

struct Color32;

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// Opaque black by default, or the given channels.
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    /// Named opaque colours (yellow is the warm 255, 235, 4 designers expect).
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
    static constexpr Color grey() { return gray(); }
    /// Fully transparent black.
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    /// From 0..255 channel bytes.
    static constexpr Color fromBytes(int r8, int g8, int b8, int a8 = 255) {
        return {r8 / 255.0f, g8 / 255.0f, b8 / 255.0f, a8 / 255.0f};
    }
    /// Parses "#RRGGBB" or "#RRGGBBAA" (hex digits either case); nothing for any other text.
    static std::optional<Color> fromHex(std::string_view text);
    /// "#RRGGBBAA", upper case, channels clamped to 0..1.
    std::string toHex() const;

    /// Channel-wise blend with t limited to [0, 1].
    static Color lerp(const Color& from, const Color& to, float t);
    static constexpr Color lerpUnclamped(const Color& from, const Color& to, float t) {
        return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                from.a + (to.a - from.a) * t};
    }

    /// Channel-wise sum and difference.
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    /// Channel-wise product (tinting).
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator/(float s) const { return {r / s, g / s, b / s, a / s}; }
    /// Approximate equality: every channel within 1e-5.
    bool operator==(const Color& o) const;
    bool operator!=(const Color& o) const { return !(*this == o); }

    /// The same colour with another alpha.
    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    /// Rounded 0..255 bytes.
    Color32 toColor32() const;
};

/// Writes the components in brackets, for logs and test failures.
std::ostream& operator<<(std::ostream& out, const Color& v);

} // namespace engine
