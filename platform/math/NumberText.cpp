#include "platform/math/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxDecimals = 12;

std::string nonFiniteText(float value) {
    if (std::isnan(value)) return "NaN";
    return value < 0.0f ? "-Infinity" : "Infinity";
}

// Adds one to the last digit of a run of decimal digits, carrying leftwards.
void incrementDigits(std::string& digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] < '9') {
            ++digits[i];
            return;
        }
        digits[i] = '0';
    }
    digits.insert(digits.begin(), '1');
}

bool allZero(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c == '0' || c == '.'; });
}

} // namespace

std::string NumberText::formatFixed(float value, int decimals) {
    if (!std::isfinite(value)) return nonFiniteText(value);
    decimals = std::clamp(decimals, 0, kMaxDecimals);
    // The shortest text that reads back as this float is the number the player
    // would read; rounding that text avoids binary surprises (0.35f is 0.3499999...).
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string plain(buffer, result.ptr);
    const size_t point = plain.find('.');
    std::string whole = plain.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : plain.substr(point + 1);
    bool roundUp = false;
    if (static_cast<int>(fraction.size()) > decimals) {
        roundUp = fraction[static_cast<size_t>(decimals)] >= '5';
        fraction.resize(static_cast<size_t>(decimals));
    }
    fraction.append(static_cast<size_t>(decimals) - fraction.size(), '0');
    std::string digits = whole + fraction;
    if (roundUp) incrementDigits(digits);
    std::string text = digits.substr(0, digits.size() - fraction.size());
    if (decimals > 0) text += "." + digits.substr(digits.size() - fraction.size());
    if (value < 0.0f && !allZero(text)) text.insert(text.begin(), '-');
    return text;
}

std::string NumberText::twoDigits(float value) {
    std::string text = formatFixed(value, 0);
    if (!std::isfinite(value)) return text;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) text.erase(text.begin());
    if (text.size() < 2) text.insert(text.begin(), 2 - text.size(), '0');
    return negative ? "-" + text : text;
}

std::string NumberText::timerText(float seconds) {
    if (!std::isfinite(seconds)) return "-- : --";
    // The whole time is rounded before it is split, so a clock never shows 60 seconds.
    const double whole = std::round(std::fabs(double(seconds)));
    const double minutes = std::floor(whole / 60.0);
    const double rest = whole - minutes * 60.0;
    std::string text = twoDigits(static_cast<float>(minutes)) + " : " + twoDigits(static_cast<float>(rest));
    if (seconds < 0.0f && whole > 0.0) text.insert(text.begin(), '-');
    return text;
}

} // namespace engine
