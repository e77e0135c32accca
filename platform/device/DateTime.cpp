/*
 * Converts between calendar fields and plain day or second counts, and between fields and text.
 * daysSinceEpoch() and dateFromDays() are inverses, and the second-based pair builds on them by
 * splitting off whole days. The conversions do not check their input; parseDateTime() does,
 * through isValidDate().
 */
#include "platform/device/DateTime.h"

#include <charconv>
#include <cstdio>

namespace engine {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1..12, as it indexes the table; isValidDate() tests the month before it calls
// this.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Reads exactly `width` digits at `pos`; advances pos.
bool digits(std::string_view text, size_t& pos, size_t width, int& out) {
    // On failure `pos` and `out` stay as they were. The digits are checked first because
    // from_chars alone would accept fewer than `width`.
    if (pos + width > text.size()) return false;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
    }
    std::from_chars(text.data() + pos, text.data() + pos + width, out);
    pos += width;
    return true;
}

bool literal(std::string_view text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

} // namespace

bool isValidDate(const Date& d) {
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

// Civil-from-days arithmetic on 400-year eras (146097 days each), with the year
// starting in March so the leap day falls at its end.
std::int64_t daysSinceEpoch(const Date& date) {
    // January and February belong to the year that began the March before.
    std::int64_t y = date.year - (date.month <= 2 ? 1 : 0);
    // Division truncates toward zero, so negative years are shifted to round down: -1 gives (-1 -
    // 399) / 400 = -1.
    std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    std::int64_t yearOfEra = y - era * 400;
    std::int64_t monthFromMarch = (date.month + 9) % 12;
    // Five months from March hold 153 days (31, 30, 31, 30, 31), and the formula gives the days
    // before each month: April, month 1, has (153 + 2) / 5 = 31.
    std::int64_t dayOfYear = (153 * monthFromMarch + 2) / 5 + date.day - 1;
    std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day count from 0000-03-01 to 1970-01-01. For 1970-01-01 the era is 4 and the
    // day of the era 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + dayOfEra - 719468;
}

Date dateFromDays(std::int64_t days) {
    days += 719468;
    std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    std::int64_t dayOfEra = days - era * 146097;
    // Takes the leap days out before dividing by 365. On the era's last day, 146096, that is
    // (146096 - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
    std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Inverts the month formula: day 306 gives (1530 + 2) / 153 = 10, which is January.
    std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
    int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
    int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    int year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int daysBetween(const Date& from, const Date& to) {
    return static_cast<int>(daysSinceEpoch(to) - daysSinceEpoch(from));
}

std::int64_t secondsSinceEpoch(const LocalDateTime& m) {
    return daysSinceEpoch(m.date()) * kSecondsPerDay + m.hour * 3600 + m.minute * 60 + m.second;
}

LocalDateTime dateTimeFromSeconds(std::int64_t seconds) {
    // Rounds down for negative input so that `rest` stays in 0..86399: -1 gives day -1 and rest
    // 86399, which is 1969-12-31T23:59:59.
    std::int64_t days = seconds >= 0 ? seconds / kSecondsPerDay : -((-seconds + kSecondsPerDay - 1) / kSecondsPerDay);
    std::int64_t rest = seconds - days * kSecondsPerDay;
    Date d = dateFromDays(days);
    return {d.year, d.month, d.day, static_cast<int>(rest / 3600), static_cast<int>(rest % 3600 / 60),
            static_cast<int>(rest % 60)};
}

std::optional<LocalDateTime> parseDateTime(std::string_view text) {
    LocalDateTime m;
    size_t pos = 0;
    // Each reader moves `pos` on, so the order of the calls is the format itself, and the first
    // mismatch ends the chain.
    if (!digits(text, pos, 4, m.year) || !literal(text, pos, '-') || !digits(text, pos, 2, m.month) ||
        !literal(text, pos, '-') || !digits(text, pos, 2, m.day)) {
        return std::nullopt;
    }
    if (pos < text.size()) {
        if (!literal(text, pos, 'T') || !digits(text, pos, 2, m.hour) || !literal(text, pos, ':') ||
            !digits(text, pos, 2, m.minute)) {
            return std::nullopt;
        }
        // Seconds may be absent, but a colon after the minutes must be followed by two digits.
        if (pos < text.size() && (!literal(text, pos, ':') || !digits(text, pos, 2, m.second))) return std::nullopt;
    }
    // Text left over after the seconds is refused here, as are well-formed but impossible values
    // such as 2027-02-29.
    if (pos != text.size() || !isValidDate(m.date()) || m.hour > 23 || m.minute > 59 || m.second > 59) {
        return std::nullopt;
    }
    return m;
}

std::string formatDateTime(const LocalDateTime& m) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", m.year, m.month, m.day, m.hour, m.minute,
                  m.second);
    return text;
}

} // namespace engine
