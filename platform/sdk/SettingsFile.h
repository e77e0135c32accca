#pragma once
// Reading a stand-in's settings file (a JSON object in the data folder). A
// missing file is not an error; a broken one gets one log line naming the file
// and the fault, and the caller keeps its defaults for every field.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SettingsFile {
public:
    enum class Outcome { Missing, Broken, Loaded };

    /// Reads and parses the file; on Broken the fault is already logged.
    explicit SettingsFile(const std::filesystem::path& file);
    /// Settings given as a JSON object from elsewhere (command-line flags); `source` names them in the log.
    SettingsFile(nlohmann::json object, std::string source);

    Outcome outcome() const { return outcome_; }
    bool loaded() const { return outcome_ == Outcome::Loaded; }

    /// Reads an optional field into `out`; a wrong type marks the file broken (logged once).
    bool readBool(const char* key, bool& out);
    bool readNumber(const char* key, double& out, double min, double max);
    bool readString(const char* key, std::string& out);
    /// The raw object member, or null.
    const nlohmann::json* member(const char* key) const;
    /// Marks the file broken with a fault of the caller's (logged once).
    void fault(const std::string& what);

private:
    std::string source_;
    Outcome outcome_ = Outcome::Missing;
    nlohmann::json object_;
};

} // namespace engine
