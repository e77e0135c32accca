#pragma once
// The settings a level file gives one prop kind, as a table: the key, the
// builder field it fills and its range (or its choices). One table serves the
// check (each fault one message naming the JSON path and what was expected),
// the reading into the builder, and the tests that keep content/levels/README.md
// in step. A missing key keeps the builder's default.
#include "content/data/DataReader.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

namespace content {

/// One setting as a level designer sees it.
struct PropSettingInfo {
    std::string key;
    std::string expected;               // what the loader expects, in its words
    nlohmann::json fallback;            // the default (null: required)
    std::vector<nlohmann::json> ends;   // the values at the ends of what it takes (every name of a choice)
};

template <class Kind>
struct PropSetting {
    using Field = std::variant<float Kind::*, int Kind::*, bool Kind::*, std::string Kind::*, engine::Vector3 Kind::*>;

    const char* key;
    Field field;
    float min = 0, max = 0;            // a number, a whole number, or each side of a size
    std::vector<std::string> choices;  // a text: one of these
};

namespace prop_settings {

/// Names every key of `settings` that the table does not list.
template <class Kind>
void nameUnknownKeys(DataReader& r, const nlohmann::json& settings, const std::string& path,
                     const std::vector<PropSetting<Kind>>& table) {
    for (const auto& [key, value] : settings.items()) {
        bool known = false;
        for (const PropSetting<Kind>& s : table) known = known || key == s.key;
        if (!known) {
            std::string keys;
            for (const PropSetting<Kind>& s : table) keys += (keys.empty() ? "" : ", ") + std::string(s.key);
            r.fault(DataReader::at(path, key), "a setting of this kind (" + (keys.empty() ? "none" : keys) + ")");
        }
    }
}

inline std::string rangeText(float min, float max) {
    std::ostringstream out;
    out << min << " to " << max;
    return out.str();
}

/// A size [x, y, z] with each side in [min, max] metres; false (with one message) when it is not one.
inline bool readSize(DataReader& r, const nlohmann::json& settings, const char* key, const std::string& path, float min,
                     float max, engine::Vector3& out) {
    if (!settings.contains(key)) return true; // the default stands
    const nlohmann::json& v = settings[key];
    bool ok = v.is_array() && v.size() == 3;
    for (size_t i = 0; ok && i < 3; ++i) {
        ok = v[i].is_number() && v[i].get<double>() >= min && v[i].get<double>() <= max;
    }
    if (!ok) {
        r.fault(DataReader::at(path, key), "[x, y, z], each from " + rangeText(min, max), &v);
        return false;
    }
    out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    return true;
}

} // namespace prop_settings

/// Reads `settings` into `out` (which holds the defaults) by the kind's table; true when every
/// setting was sound. A bad value keeps the default and is named.
template <class Kind>
bool readPropSettings(DataReader& r, const nlohmann::json& settings, const std::string& path, Kind& out) {
    const std::vector<PropSetting<Kind>>& table = Kind::settings();
    const size_t before = r.faultCount();
    prop_settings::nameUnknownKeys(r, settings, path, table);
    for (const PropSetting<Kind>& s : table) {
        if (auto* number = std::get_if<float Kind::*>(&s.field)) {
            out.*(*number) = r.number(settings, s.key, path, s.min, s.max, out.*(*number));
        } else if (auto* whole = std::get_if<int Kind::*>(&s.field)) {
            out.*(*whole) = r.integer(settings, s.key, path, static_cast<int>(s.min), static_cast<int>(s.max), out.*(*whole));
        } else if (auto* flag = std::get_if<bool Kind::*>(&s.field)) {
            out.*(*flag) = r.boolean(settings, s.key, path, out.*(*flag));
        } else if (auto* text = std::get_if<std::string Kind::*>(&s.field)) {
            out.*(*text) = r.choice(settings, s.key, path, s.choices, out.*(*text));
        } else if (auto* size = std::get_if<engine::Vector3 Kind::*>(&s.field)) {
            prop_settings::readSize(r, settings, s.key, path, s.min, s.max, out.*(*size));
        }
    }
    return r.faultCount() == before;
}

/// What each setting of a kind takes, for messages, tests and the README: its key, the values it
/// expects in the loader's words, its default, and the values at the ends of what it takes.
template <class Kind>
std::vector<PropSettingInfo> describePropSettings() {
    const Kind defaults{};
    std::vector<PropSettingInfo> out;
    for (const PropSetting<Kind>& s : Kind::settings()) {
        PropSettingInfo info{s.key, "", nullptr, {}};
        if (auto* number = std::get_if<float Kind::*>(&s.field)) {
            info.expected = "a number from " + prop_settings::rangeText(s.min, s.max);
            info.fallback = defaults.*(*number);
            info.ends = {s.min, s.max};
        } else if (auto* whole = std::get_if<int Kind::*>(&s.field)) {
            info.expected = "a whole number from " + prop_settings::rangeText(s.min, s.max);
            info.fallback = defaults.*(*whole);
            info.ends = {static_cast<int>(s.min), static_cast<int>(s.max)};
        } else if (auto* flag = std::get_if<bool Kind::*>(&s.field)) {
            info.expected = "true or false";
            info.fallback = defaults.*(*flag);
            info.ends = {false, true};
        } else if (auto* text = std::get_if<std::string Kind::*>(&s.field)) {
            info.expected = "one of";
            for (const std::string& choice : s.choices) info.expected += " \"" + choice + "\"";
            info.fallback = defaults.*(*text);
            for (const std::string& choice : s.choices) info.ends.push_back(choice);
        } else if (auto* size = std::get_if<engine::Vector3 Kind::*>(&s.field)) {
            const engine::Vector3 v = defaults.*(*size);
            info.expected = "[x, y, z], each from " + prop_settings::rangeText(s.min, s.max);
            info.fallback = {v.x, v.y, v.z};
            info.ends = {nlohmann::json{s.min, s.min, s.min}, nlohmann::json{s.max, s.max, s.max}};
        }
        out.push_back(std::move(info));
    }
    return out;
}

} // namespace content
