/*
 * Checks conversion between float colours, byte colours and hex text, then linear blending of all
 * four channels. Malformed text parses to an empty optional, not to a default colour.
 */
#include "platform/math/Color.h"
#include "platform/math/Color32.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace engine {
namespace {

TEST(Color, FromHexAcceptsOnlyTheTwoForms) {
    struct Case {
        const char* text;
        std::optional<Color> expected;
    };
    // Six digits mean an opaque colour, eight carry the alpha last, and letter case is free. "#FF
    // 000" has a valid length, so it is the space that must be refused.
    const std::vector<Case> cases = {
        {"#FF8000", Color::fromBytes(255, 128, 0)},
        {"#ff800080", Color::fromBytes(255, 128, 0, 128)},
        {"#000000", Color::black()},
        {"#FFFFFF00", Color(1, 1, 1, 0)},
        {"FF8000", std::nullopt},
        {"#FF80", std::nullopt},
        {"#FF8000F", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#FF 000", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<Color> parsed = Color::fromHex(c.text);
        // Fatal, because the comparison below dereferences both optionals.
        ASSERT_EQ(parsed.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (parsed) {
            EXPECT_EQ(*parsed, *c.expected) << c.text;
        }
    }
}

TEST(Color, HexAndBytesRoundTrip) {
    // Upper case with alpha digits is the form toHex writes, even for opaque white.
    for (const char* text : {"#12AB9F7E", "#00000000", "#FFFFFFFF"}) {
        EXPECT_EQ(Color::fromHex(text)->toHex(), text);
    }
    const Color32 bytes(10, 200, 255, 0);
    EXPECT_EQ(bytes.toColor().toColor32(), bytes);
    // The half channel is 127.5 in bytes and rounds up to 128.
    EXPECT_EQ(Color(2.0f, -1.0f, 0.5f, 1.0f).toColor32(), Color32(255, 0, 128, 255)) << "channels clamp";
}

TEST(Color, LerpClampsUnlessAskedNotTo) {
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::lerp(Color::black(), Color::white(), 2.0f), Color::white());
    EXPECT_EQ(Color::lerpUnclamped(Color::black(), Color(0.5f, 0, 0, 1), 2.0f), Color(1, 0, 0, 1));
    // Alpha blends like the other channels, from 1 to 0.
    EXPECT_EQ(Color::lerp(Color::red(), Color::clear(), 0.5f), Color(0.5f, 0, 0, 0.5f));
}

} // namespace
} // namespace engine
