#pragma once
// The number texts the game shows. Rounding here is decimal and goes half away
// from zero on the number as it reads (0.35 -> "0.4", 2.5 -> "3", -2.5 -> "-3"),
// unlike Mathf::round, which sends halves to even. A value that rounds to zero
// never shows a minus sign ("-0.04" -> "0.0").
#include <string>

namespace engine {

struct NumberText {
    /// Rounded to a whole number, at least two digits: 5 -> "05", 12 -> "12", 123 -> "123", -5 -> "-05".
    static std::string twoDigits(float value);
    /// One decimal, for speeds: 12.46 -> "12.5", 0 -> "0.0".
    static std::string oneDecimal(float value) { return formatFixed(value, 1); }
    /// Exactly `decimals` digits after the point (0..12; 0 gives no point). NaN/Infinity as words.
    static std::string formatFixed(float value, int decimals);
    /// Plain decimal digits, no separators: 12345 -> "12345".
    static std::string plainInt(long long value) { return std::to_string(value); }
    /// Ride timer "mm : ss": the time rounded to whole seconds (halves away from zero),
    /// then split into minutes and seconds, so 75.3 -> "01 : 15" and 59.7 -> "01 : 00".
    /// A negative time shows one leading minus; a NaN or infinite time shows "-- : --".
    static std::string timerText(float seconds);
};

} // namespace engine
