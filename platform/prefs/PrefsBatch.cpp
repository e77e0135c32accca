/*
 * Gathers settings for one joint write; both setters go through set() and return the batch itself
 * for chaining.
 */
#include "platform/prefs/PrefsBatch.h"

#include <algorithm>

namespace engine {

PrefsBatch& PrefsBatch::setInt(const std::string& key, std::int32_t value) {
    set(key, value);
    return *this;
}

PrefsBatch& PrefsBatch::setString(const std::string& key, const std::string& value) {
    set(key, value);
    return *this;
}

void PrefsBatch::set(const std::string& key, PrefsValue value) {
    auto same = std::find_if(values_.begin(), values_.end(), [&](const auto& entry) { return entry.first == key; });
    // A repeated key keeps its first place: a=1, b=2, a=3 leaves a=3, b=2.
    if (same != values_.end()) same->second = std::move(value);
    else values_.emplace_back(key, std::move(value));
}

} // namespace engine
