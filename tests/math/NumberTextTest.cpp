/*
 * Checks how numbers become display text: padded integers, fixed decimals, plain integers and
 * minutes with seconds. Halves round away from zero, unlike Mathf::round, and a negative value
 * that rounds to zero loses its minus sign. NaN and infinities have texts of their own.
 */
#include "platform/math/Mathf.h"
#include "platform/math/NumberText.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace engine {
namespace {

struct TextCase {
    float input;
    std::string expected;
};

TEST(NumberText, TwoDigitsRoundsHalvesAwayAndPads) {
    // Padding counts digits and not the sign, so -5 gives "-05". Longer numbers are not cut.
    const std::vector<TextCase> cases = {
        {0.0f, "00"},   {5.0f, "05"},    {12.0f, "12"},   {123.0f, "123"}, {0.5f, "01"},   {1.5f, "02"},
        {2.5f, "03"},   {4.49f, "04"},   {9.5f, "10"},    {59.7f, "60"},   {99.5f, "100"}, {-5.0f, "-05"},
        {-2.5f, "-03"}, {-0.4f, "00"},   {-0.0f, "00"},   {-123.4f, "-123"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::twoDigits(c.input), c.expected) << c.input;
    EXPECT_EQ(NumberText::twoDigits(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(NumberText, TextRoundingDiffersFromMathfRound) {
    // The two rules side by side: texts go away from zero, Mathf::round to even.
    for (float half : {0.5f, 2.5f, -0.5f, -2.5f}) {
        const float away = half > 0 ? std::ceil(half) : std::floor(half);
        EXPECT_EQ(NumberText::formatFixed(half, 0), NumberText::plainInt(static_cast<long long>(away))) << half;
        // Halving first turns the tie into an ordinary rounding: 2.5 / 2 = 1.25 rounds to 1, and
        // doubling gives the even neighbour 2.
        EXPECT_EQ(Mathf::round(half), 2.0f * Mathf::round(half / 2.0f)) << half << " goes to even";
    }
}

TEST(NumberText, OneDecimalForSpeeds) {
    // The float nearest to 12.45 lies slightly below it, yet "12.5" is expected, so rounding must
    // follow the short decimal value and not the exact binary one. 9.96 shows a carry into a new
    // digit.
    const std::vector<TextCase> cases = {
        {0.0f, "0.0"},     {12.46f, "12.5"},  {12.44f, "12.4"}, {12.45f, "12.5"},  {0.35f, "0.4"},
        {9.96f, "10.0"},   {99.95f, "100.0"}, {-3.25f, "-3.3"}, {-0.04f, "0.0"},   {7.0f, "7.0"},
        {125 * 0.1f, "12.5"}, {1e7f, "10000000.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::oneDecimal(c.input), c.expected) << c.input;
}

TEST(NumberText, FormatFixedPadsAndRounds) {
    struct Case {
        float input;
        int decimals;
        std::string expected;
    };
    // A negative number of decimals acts as zero, so 5 with -1 prints "5" without a point.
    const std::vector<Case> cases = {
        {1.005f, 2, "1.01"}, {0.125f, 2, "0.13"}, {3.14159f, 3, "3.142"}, {1e-7f, 2, "0.00"},
        {123.456f, 0, "123"}, {2.0f, 3, "2.000"}, {0.999f, 2, "1.00"},    {-1.5f, 0, "-2"},
        {5.0f, -1, "5"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::formatFixed(c.input, c.decimals), c.expected) << c.input << " to " << c.decimals;
    }
    EXPECT_EQ(NumberText::formatFixed(std::numeric_limits<float>::infinity(), 1), "Infinity");
    EXPECT_EQ(NumberText::formatFixed(-std::numeric_limits<float>::infinity(), 1), "-Infinity");
}

TEST(NumberText, PlainIntHasNoSeparators) {
    EXPECT_EQ(NumberText::plainInt(12345), "12345");
    EXPECT_EQ(NumberText::plainInt(1000000), "1000000");
    EXPECT_EQ(NumberText::plainInt(-7), "-7");
    EXPECT_EQ(NumberText::plainInt(0), "0");
}

TEST(NumberText, TimerTextRoundsTheWholeTimeBeforeSplittingIt) {
    // 59.7 rounds to 60 and then splits into one minute; splitting first would show 60 in the
    // seconds place. Minutes have no upper limit or hours part, so 6000 gives "100 : 00". A minus
    // sign appears once, in front.
    const std::vector<TextCase> cases = {
        {0.0f, "00 : 00"},     {75.3f, "01 : 15"},   {59.7f, "01 : 00"},    {59.49f, "00 : 59"},
        {60.0f, "01 : 00"},    {119.5f, "02 : 00"},  {9.49f, "00 : 09"},    {0.5f, "00 : 01"},
        {3599.4f, "59 : 59"},  {3599.5f, "60 : 00"}, {6000.0f, "100 : 00"}, {-75.3f, "-01 : 15"},
        {-0.2f, "00 : 00"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::timerText(c.input), c.expected) << c.input;
    EXPECT_EQ(NumberText::timerText(std::numeric_limits<float>::quiet_NaN()), "-- : --");
}

} // namespace
} // namespace engine
