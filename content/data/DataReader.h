#pragma once
// Reads one designer data file (a level, a bike) with every fault named: each
// problem becomes one message "<file>: <JSON path>: expected <what> (got <value>)".
// Getters return the default after a fault, so a reader can carry on and
// report every fault of a file in one go; the caller decides from required()
// faults whether the file can work at all.
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace content {

class DataReader {
public:
    using json = nlohmann::json;

    explicit DataReader(std::string file) : file_(std::move(file)) {}

    /// The largest data file read: anything bigger is refused unread.
    static constexpr size_t kMaxTextBytes = 16 * 1024 * 1024;

    /// Parses the text; false (with one message) when it is not one JSON object, is larger than
    /// kMaxTextBytes or nests lists and objects too deep.
    bool parse(const std::string& text, json& out);

    /// A number in [min, max] at `key` of `object`; `fallback` when absent (no message) or bad (a message).
    float number(const json& object, const char* key, const std::string& path, float min, float max,
                 float fallback);
    /// Same, but absence is a fault too.
    std::optional<float> requiredNumber(const json& object, const char* key, const std::string& path, float min,
                                        float max);
    /// A whole number in [min, max].
    int integer(const json& object, const char* key, const std::string& path, int min, int max, int fallback);
    bool boolean(const json& object, const char* key, const std::string& path, bool fallback);
    /// A text that is one of `allowed`.
    std::string choice(const json& object, const char* key, const std::string& path,
                       const std::vector<std::string>& allowed, const std::string& fallback);
    /// Any text.
    std::string text(const json& object, const char* key, const std::string& path, const std::string& fallback);
    /// [x, y, z] with each component in [-limit, limit]; a required one that is absent is a fault too.
    std::optional<engine::Vector3> vector3(const json& object, const char* key, const std::string& path,
                                           float limit, bool required);
    /// [x, y] with each component in [-limit, limit].
    std::optional<engine::Vector2> vector2(const json& value, const std::string& path, float limit);
    /// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    std::optional<engine::Color> color(const json& object, const char* key, const std::string& path);
    /// The entry at `key` when it is an object; a message when present and not one (or absent and required).
    const json* object(const json& parent, const char* key, const std::string& path, bool required);
    /// The entry at `key` when it is a list; a message when present and not one (or absent and required).
    const json* list(const json& parent, const char* key, const std::string& path, bool required);
    /// Names every key of `object` that is not in `known` (a typo would otherwise be silently ignored).
    void unknownKeys(const json& object, const std::string& path, std::initializer_list<const char*> known);

    /// Records a fault at a path.
    void fault(const std::string& path, const std::string& expected, const json* got = nullptr);
    /// Records a fault that makes the file unusable.
    void refuse(const std::string& path, const std::string& expected, const json* got = nullptr);

    /// Marks the file unusable after faults already recorded.
    void markRefused() { refused_ = true; }
    /// The number of faults so far: compare with a later count to see whether a part was clean.
    size_t faultCount() const { return messages_.size(); }

    const std::vector<std::string>& messages() const { return messages_; }
    bool refused() const { return refused_; }
    const std::string& file() const { return file_; }

    /// "/a/b" + key.
    static std::string at(const std::string& path, const std::string& key) { return path + "/" + key; }
    static std::string at(const std::string& path, size_t index) { return path + "/" + std::to_string(index); }

private:
    std::string file_;
    std::vector<std::string> messages_;
    bool refused_ = false;
};

} // namespace content
