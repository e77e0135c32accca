/*
 * Turns a JSON object, read from disk or handed in, into optional typed fields. The outcome gates
 * every read: member() gives null unless it is Loaded, so after fault() each later read returns
 * false and leaves its output alone. Fields read before the fault keep what they got, so a caller
 * checks loaded() after its last read before using them.
 */
#include "platform/sdk/SettingsFile.h"

#include "platform/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine {

SettingsFile::SettingsFile(nlohmann::json object, std::string source)
    : source_(std::move(source)), object_(std::move(object)) {
    // A value that is not an object counts as Missing here and logs nothing, while a file holding
    // one is Broken.
    outcome_ = object_.is_object() ? Outcome::Loaded : Outcome::Missing;
}

SettingsFile::SettingsFile(const std::filesystem::path& file) : source_("settings file '" + file.string() + "'") {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fault("cannot be read");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        object_ = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) { // not JSON, or a number no double holds (1e400)
        fault(std::string("is not valid JSON (") + e.what() + ")");
        return;
    }
    if (!object_.is_object()) {
        fault("must hold a JSON object");
        return;
    }
    outcome_ = Outcome::Loaded;
}

void SettingsFile::fault(const std::string& what) {
    // Only the first fault is logged; Broken is final for this object.
    if (outcome_ == Outcome::Broken) return;
    outcome_ = Outcome::Broken;
    Log::warn(source_, " ", what, "; using the defaults");
}

const nlohmann::json* SettingsFile::member(const char* key) const {
    if (outcome_ != Outcome::Loaded) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

bool SettingsFile::readBool(const char* key, bool& out) {
    const nlohmann::json* value = member(key);
    if (!value) return false;
    if (!value->is_boolean()) {
        fault(std::string("field '") + key + "' must be true or false");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool SettingsFile::readNumber(const char* key, double& out, double min, double max) {
    const nlohmann::json* value = member(key);
    if (!value) return false;
    // The type is tested first because get<double>() throws on a string. Both bounds are allowed:
    // with 0 to 1, a 1 is read, while 1.5 is not clamped but breaks the whole file.
    if (!value->is_number() || value->get<double>() < min || value->get<double>() > max) {
        std::ostringstream range;
        range << "field '" << key << "' must be a number from " << min << " to " << max;
        fault(range.str());
        return false;
    }
    out = value->get<double>();
    return true;
}

bool SettingsFile::readString(const char* key, std::string& out) {
    const nlohmann::json* value = member(key);
    if (!value) return false;
    if (!value->is_string()) {
        fault(std::string("field '") + key + "' must be a text");
        return false;
    }
    out = value->get<std::string>();
    return true;
}

} // namespace engine
