#pragma once
// Calendar dates and local date-times as the game sees them: no time zone, no
// daylight-saving jumps, just the local wall-clock fields.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Date {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    friend bool operator==(const Date&, const Date&) = default;
};

struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;   // 0..23
    int minute = 0; // 0..59
    int second = 0; // 0..59
    /// The calendar date of this moment (midnight of the same day).
    Date date() const { return {year, month, day}; }
    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

/// True when the fields name a real day of the proleptic Gregorian calendar (years 1..9999).
bool isValidDate(const Date& date);
/// Days from 1970-01-01 to the date (negative before it).
std::int64_t daysSinceEpoch(const Date& date);
/// The date that lies that many days after 1970-01-01.
Date dateFromDays(std::int64_t days);
/// Whole calendar days from `from` to `to` (negative when `to` is earlier).
int daysBetween(const Date& from, const Date& to);
/// Seconds from 1970-01-01T00:00:00 to the moment, reading its fields as they are.
std::int64_t secondsSinceEpoch(const LocalDateTime& moment);
/// The moment that lies that many seconds after 1970-01-01T00:00:00.
LocalDateTime dateTimeFromSeconds(std::int64_t seconds);
/// Parses "2027-01-05", "2027-01-05T10:00" or "2027-01-05T10:00:00"; empty on anything else.
std::optional<LocalDateTime> parseDateTime(std::string_view text);
/// "2027-01-05T10:00:00".
std::string formatDateTime(const LocalDateTime& moment);

} // namespace engine
