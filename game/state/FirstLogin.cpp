/*
 * Stores the first-launch date as short-date text and turns it back into a day count. The two
 * writers share shortDateText and the reader uses parseShortDate, so both must agree on the
 * format.
 */
#include "game/state/FirstLogin.h"

#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/device/ShortDate.h"
#include "platform/prefs/Prefs.h"

namespace FirstLogin {

std::optional<int> daysElapsed(const engine::Date& today, const std::string& reader) {
    if (!engine::Prefs::hasKey(StoredKeys::FirstLogin)) {
        engine::Log::warn(reader, ": no stored \"FirstLogin\"; no day count");
        return std::nullopt;
    }
    const std::string stored = engine::Prefs::getString(StoredKeys::FirstLogin);
    const auto first = engine::parseShortDate(stored);
    if (!first) {
        engine::Log::warn(reader, ": stored \"FirstLogin\" '", stored, "' is not a date; no day count");
        return std::nullopt;
    }
    // Stored on the 1st and read on the 4th of the same month gives 3.
    return engine::daysBetween(*first, today);
}

void store(const engine::Date& today) {
    engine::Prefs::setString(StoredKeys::FirstLogin, engine::shortDateText(today));
}

// Nothing reaches the stored settings until the caller writes the batch.
void store(const engine::Date& today, engine::PrefsBatch& batch) {
    batch.setString(StoredKeys::FirstLogin, engine::shortDateText(today));
}

} // namespace FirstLogin
