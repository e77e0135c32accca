#pragma once
// The stored first-launch date ("FirstLogin") and the whole days since it.
// The menu, the daily reward and the retention check all count from it; a
// stored text that is not a date (a region change, a damaged file) is logged
// with the text and the reader's name, and the caller gets no day count
// instead of a crash. The stored value is left as it is.
#include "platform/device/DateTime.h"
#include "platform/prefs/PrefsBatch.h"

#include <optional>
#include <string>

namespace FirstLogin {
/// Whole calendar days from the stored date to `today` (negative when the clock went back);
/// empty, with one log line naming `reader`, when the stored text is absent or not a date.
std::optional<int> daysElapsed(const engine::Date& today, const std::string& reader);
/// Stores today's date as the first-launch date.
void store(const engine::Date& today);
/// Adds today's date as the first-launch date to a batch of writes.
void store(const engine::Date& today, engine::PrefsBatch& batch);
} // namespace FirstLogin
