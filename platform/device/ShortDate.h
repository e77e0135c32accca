#pragma once
// The short-date text the game stores (the first-launch date): month/day/year,
// written "01/05/2027". The parser reads back exactly what the writer makes,
// and also single-digit month and day ("1/5/2027"), nothing else.
#include "platform/device/DateTime.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// "MM/dd/yyyy", e.g. "01/05/2027".
std::string shortDateText(const Date& date);
/// The date of a "M/d/yyyy" or "MM/dd/yyyy" text; empty for anything else or a day that does not exist.
std::optional<Date> parseShortDate(std::string_view text);

} // namespace engine
