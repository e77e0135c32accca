/*
 * Turns the text of a data file into JSON and checks single values taken out of it, collecting a
 * message for whatever does not fit. parse() comes first: it tests size and nesting before the
 * parser runs, then wants an object at the root. The getters look up a key, check type and range,
 * and hand back the value or else a fallback, an empty optional or a null pointer. Messages go
 * through fault(); refuse() also sets a flag that nothing clears, so a caller can read on and ask
 * refused() at the end.
 */
#include "content/data/DataReader.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace content {

namespace {
constexpr size_t kShownValueChars = 40; // a long value is cut in a message
// Lists and objects inside one another: a data file needs a handful. Deeper text is refused before
// it is parsed, as messages and copies of a value walk it recursively.
constexpr int kMaxNesting = 64;

// Where the text first nests deeper than kMaxNesting (byte offset), or npos.
size_t tooDeepAt(const std::string& text) {
    // Brackets inside a string are text and must not count, hence the tracking of quotes and
    // escapes. With a limit of 64, the 64th open bracket passes and the offset of the 65th is
    // returned.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // The character after a backslash is skipped whatever it is: \" does not end the
            // string, and in \\" the second backslash does not escape the quote.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting) return i;
        } else if (c == ']' || c == '}') {
            // Surplus closers may take the count below zero. The parser stops at the first of
            // them, so nothing deep gets through behind it.
            --depth;
        }
    }
    return std::string::npos;
}

// A text keeps its quotes in the dump, so a message tells "5" from 5.
std::string shown(const nlohmann::json& value) {
    std::string text = value.dump();
    if (text.size() > kShownValueChars) text = text.substr(0, kShownValueChars) + "...";
    return text;
}

// A stream writes short numbers, "0.5 to 200", where std::to_string would give "0.500000".
std::string range(float min, float max) {
    std::ostringstream out;
    out << min << " to " << max;
    return out.str();
}

// Whole and fractional numbers pass; a boolean or a numeric text does not.
bool finiteNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Pairs of digits fill red, green, blue and, with nine characters, alpha, which otherwise stays 1.
// "#FF8000" gives 255/255 = 1, 128/255 = about 0.5 and 0.
std::optional<engine::Color> hexColour(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 1, n = 0; i < text.size(); i += 2, ++n) {
        const int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        parts[n] = float(hi * 16 + lo) / 255.0f;
    }
    return engine::Color{parts[0], parts[1], parts[2], parts[3]};
}
} // namespace

// Use `out` only after true: when the root is a list or a plain value, it is already filled as the
// file is refused.
bool DataReader::parse(const std::string& text, json& out) {
    if (text.size() > kMaxTextBytes) {
        refuse("", "a file of at most " + std::to_string(kMaxTextBytes / (1024 * 1024)) + " MB (it has " +
                       std::to_string(text.size()) + " bytes)");
        return false;
    }
    if (const size_t at = tooDeepAt(text); at != std::string::npos) {
        refuse("", "lists and objects nested at most " + std::to_string(kMaxNesting) + " deep (deeper at byte " +
                       std::to_string(at) + ")");
        return false;
    }
    try {
        out = json::parse(text);
    } catch (const json::parse_error& e) {
        refuse("", "JSON text (not valid at byte " + std::to_string(e.byte) + ")");
        return false;
    } catch (const json::exception&) {
        // The parser's other refusal: a number such as 1e400 that no double holds.
        refuse("", "JSON text (a number beyond the range of a double)");
        return false;
    }
    if (!out.is_object()) {
        refuse("", "one JSON object", &out);
        return false;
    }
    return true;
}

// An empty path is the root and shows as "/". A height of 9 at "/water/height" with a range of 0
// to 5 ends in "expected a number from 0 to 5 (got 9)". `got` is only read during the call.
void DataReader::fault(const std::string& path, const std::string& expected, const json* got) {
    std::string line = file_ + ": " + (path.empty() ? "/" : path) + ": expected " + expected;
    if (got) line += " (got " + shown(*got) + ")";
    messages_.push_back(std::move(line));
}

void DataReader::refuse(const std::string& path, const std::string& expected, const json* got) {
    fault(path, expected, got);
    refused_ = true;
}

// The range includes both ends and is tested on the double, before it is narrowed to float. The
// fallback is returned as given, with no test against the range.
float DataReader::number(const json& object, const char* key, const std::string& path, float min, float max,
                         float fallback) {
    if (!object.contains(key)) return fallback;
    // operator[] on a const json needs the key to exist, so the contains() test must stay ahead of
    // it here and in the other getters. contains() is also false for anything but an object.
    const json& v = object[key];
    if (!finiteNumber(v) || v.get<double>() < min || v.get<double>() > max) {
        fault(at(path, key), "a number from " + range(min, max), &v);
        return fallback;
    }
    return v.get<float>();
}

// A missing and a bad value both refuse the file, so an empty result means refused() is now true.
std::optional<float> DataReader::requiredNumber(const json& object, const char* key, const std::string& path,
                                                float min, float max) {
    if (!object.contains(key)) {
        refuse(at(path, key), "a number from " + range(min, max) + " (missing)");
        return std::nullopt;
    }
    const json& v = object[key];
    if (!finiteNumber(v) || v.get<double>() < min || v.get<double>() > max) {
        refuse(at(path, key), "a number from " + range(min, max), &v);
        return std::nullopt;
    }
    return v.get<float>();
}

// A number written as 3.0 is not whole to the parser and is a fault. The range is tested as long
// long, so 4294967297 is compared as itself and not as the 1 an int could keep.
int DataReader::integer(const json& object, const char* key, const std::string& path, int min, int max,
                        int fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max) {
        fault(at(path, key), "a whole number from " + std::to_string(min) + " to " + std::to_string(max), &v);
        return fallback;
    }
    return v.get<int>();
}

bool DataReader::boolean(const json& object, const char* key, const std::string& path, bool fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (!v.is_boolean()) {
        fault(at(path, key), "true or false", &v);
        return fallback;
    }
    return v.get<bool>();
}

// Names match exactly, case included. The fallback need not be in `allowed`: a caller may pass ""
// and learn from it that no valid name was given.
std::string DataReader::choice(const json& object, const char* key, const std::string& path,
                               const std::vector<std::string>& allowed, const std::string& fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (v.is_string()) {
        for (const std::string& name : allowed) {
            if (v.get<std::string>() == name) return name;
        }
    }
    std::string names;
    for (const std::string& name : allowed) names += (names.empty() ? "\"" : ", \"") + name + "\"";
    fault(at(path, key), "one of " + names, &v);
    return fallback;
}

std::string DataReader::text(const json& object, const char* key, const std::string& path,
                             const std::string& fallback) {
    if (!object.contains(key)) return fallback;
    const json& v = object[key];
    if (!v.is_string()) {
        fault(at(path, key), "a text", &v);
        return fallback;
    }
    return v.get<std::string>();
}

// `required` only adds a message for absence. Even then the file is not refused; a caller that
// cannot do without the point has to call markRefused() itself.
std::optional<engine::Vector3> DataReader::vector3(const json& object, const char* key, const std::string& path,
                                                   float limit, bool required) {
    const std::string where = at(path, key);
    const std::string expected = "[x, y, z], each from " + range(-limit, limit);
    if (!object.contains(key)) {
        if (required) fault(where, expected + " (missing)");
        return std::nullopt;
    }
    const json& v = object[key];
    bool ok = v.is_array() && v.size() == 3;
    // `ok` in the condition keeps v[i] from being read when the value is not a list of three, and
    // ends the loop at the first bad component.
    for (size_t i = 0; ok && i < 3; ++i) ok = finiteNumber(v[i]) && std::fabs(v[i].get<double>()) <= limit;
    if (!ok) {
        fault(where, expected, &v);
        return std::nullopt;
    }
    return engine::Vector3{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
}

// Takes the value itself instead of an object and a key, as points are entries of a list and
// `path` already ends in their index.
std::optional<engine::Vector2> DataReader::vector2(const json& v, const std::string& path, float limit) {
    bool ok = v.is_array() && v.size() == 2;
    for (size_t i = 0; ok && i < 2; ++i) ok = finiteNumber(v[i]) && std::fabs(v[i].get<double>()) <= limit;
    if (!ok) {
        fault(path, "[x, y], each from " + range(-limit, limit), &v);
        return std::nullopt;
    }
    return engine::Vector2{v[0].get<float>(), v[1].get<float>()};
}

// Absent and bad both give an empty optional; only the bad one leaves a message. A text that is no
// hex colour drops out of its branch to the shared message at the end.
std::optional<engine::Color> DataReader::color(const json& object, const char* key, const std::string& path) {
    if (!object.contains(key)) return std::nullopt;
    const json& v = object[key];
    if (v.is_string()) {
        if (auto c = hexColour(v.get<std::string>())) return c;
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float parts[4] = {1, 1, 1, 1};
        bool ok = true;
        for (size_t i = 0; ok && i < v.size(); ++i) {
            ok = finiteNumber(v[i]) && v[i].get<double>() >= 0 && v[i].get<double>() <= 1;
            if (ok) parts[i] = v[i].get<float>();
        }
        if (ok) return engine::Color{parts[0], parts[1], parts[2], parts[3]};
    }
    fault(at(path, key), "a colour \"#RRGGBB\" or [r, g, b] from 0 to 1", &v);
    return std::nullopt;
}

// The pointer leads into `parent`, so it holds only while that value lives unchanged. `required`
// also raises a wrong type from a fault to a refusal.
const nlohmann::json* DataReader::object(const json& parent, const char* key, const std::string& path,
                                         bool required) {
    if (!parent.contains(key)) {
        if (required) refuse(at(path, key), "an object (missing)");
        return nullptr;
    }
    const json& v = parent[key];
    if (!v.is_object()) {
        if (required) refuse(at(path, key), "an object", &v); else fault(at(path, key), "an object", &v);
        return nullptr;
    }
    return &v;
}

// Works as object() does. An empty list is no fault here; a caller that needs entries has to count
// them.
const nlohmann::json* DataReader::list(const json& parent, const char* key, const std::string& path,
                                       bool required) {
    if (!parent.contains(key)) {
        if (required) refuse(at(path, key), "a list (missing)");
        return nullptr;
    }
    const json& v = parent[key];
    if (!v.is_array()) {
        if (required) refuse(at(path, key), "a list", &v); else fault(at(path, key), "a list", &v);
        return nullptr;
    }
    return &v;
}

// An unknown key is a fault but never refuses the file. A key added to a format must be added to
// the caller's list as well, or it is reported here.
void DataReader::unknownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known) {
    if (!object.is_object()) return;
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) fault(at(path, key), "no entry of this name (unknown key, ignored)");
    }
}

} // namespace content
