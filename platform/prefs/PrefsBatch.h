#pragma once
// Values that belong together (the first-launch defaults): Prefs::write(batch)
// commits them in one transaction, so a kill or power cut leaves either all of
// them on disk or none.
#include "platform/prefs/PrefsValue.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PrefsBatch {
public:
    /// Adds an int; a key set twice keeps its last value.
    PrefsBatch& setInt(const std::string& key, std::int32_t value);
    /// Adds a text; a key set twice keeps its last value.
    PrefsBatch& setString(const std::string& key, const std::string& value);

    /// The values in the order they were set.
    const std::vector<std::pair<std::string, PrefsValue>>& values() const { return values_; }
    std::size_t size() const { return values_.size(); }

private:
    void set(const std::string& key, PrefsValue value);

    std::vector<std::pair<std::string, PrefsValue>> values_;
};

} // namespace engine
