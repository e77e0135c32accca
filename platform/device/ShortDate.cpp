/*
 * Converts between a Date and slash-separated text. Parsing moves one cursor through month, day
 * and year, and a failure at any stage gives nullopt, so a caller never receives a half-filled
 * Date.
 */
#include "platform/device/ShortDate.h"

#include <cstdio>

namespace engine {
namespace {

// Reads 1..maxWidth digits (exactly `maxWidth` when exact) up to `stop` or the end.
bool number(std::string_view text, size_t& pos, size_t maxWidth, bool exact, int& out) {
    size_t start = pos;
    out = 0;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && pos - start < maxWidth) {
        out = out * 10 + (text[pos] - '0');
        ++pos;
    }
    size_t width = pos - start;
    return exact ? width == maxWidth : width >= 1;
}

} // namespace

std::string shortDateText(const Date& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
    return text;
}

std::optional<Date> parseShortDate(std::string_view text) {
    Date d;
    size_t pos = 0;
    // The size test must come before text[pos++], or "1" would read past the view. In "123/5/2027"
    // the count stops after 12, and the 3 is not a slash, so the text is refused.
    if (!number(text, pos, 2, false, d.month) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
    if (!number(text, pos, 2, false, d.day) || pos >= text.size() || text[pos++] != '/') return std::nullopt;
    if (!number(text, pos, 4, true, d.year) || pos != text.size()) return std::nullopt;
    if (!isValidDate(d)) return std::nullopt;
    return d;
}

} // namespace engine
