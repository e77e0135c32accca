/*
 * Turns the text of an automation script into a checked list of commands, or into one error that
 * names the file and line. loadScript() reads the file and parseScript() cuts it into lines, drops
 * comments and blanks, and gives each remaining line to parseLine(), which picks the command by
 * its first word. Arguments are checked here, before anything runs, so a typo in the last line
 * stops the script before its first command. Nothing is kept between calls except constant lookup
 * tables.
 */
#include "app/Script.h"

#include "platform/device/DateTime.h"

#include <charconv>
#include <cmath>
#include <iomanip>
#include <fstream>
#include <map>
#include <sstream>

namespace flipline {

namespace {

// The carriage return is in the set because loadScript() opens files in binary mode, where a line
// with Windows endings still carries it; left in place, it would become part of a key name or
// path.
std::string trim(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const size_t last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// A wait longer than this never ends in practice; it is the --frames limit too.
constexpr double kMaxFrames = 1099511627776.0;          // 2^40 frames
// Keeping seconds below the frame limit means even the longest wait still fits when counted in
// frames: 1e9 s at 60 frames a second is 6e10, against about 1.1e12.
constexpr double kMaxSeconds = 1e9;                     // about 32 years: 6e10 frames, within kMaxFrames
constexpr double kMaxSceneIndex = 1000;

// A number from 0 to `max`: "inf", "nan" and anything past the limit would hang the run.
std::optional<double> parseNumber(const std::string& text, double max) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Empty text already fails in from_chars, and the `ptr != end` test refuses trailing
    // characters, so "5s" is an error rather than 5.
    if (ec != std::errc() || ptr != end || !std::isfinite(value) || value < 0 || value > max) return std::nullopt;
    return value;
}

// Only for numbers parseNumber let through: finite and in range of a long long.
bool isWholeNumber(double v) { return v == std::floor(v); }

std::string limit(double max) {
    std::ostringstream text;
    // The default of six digits would print the frame limit as 1.09951e+12; with 15 the message
    // shows 1099511627776.
    text << std::setprecision(15) << max;
    return text.str();
}

// Splits "word rest of line" into the word and the trimmed rest.
std::pair<std::string, std::string> splitWord(const std::string& line) {
    // Only the first gap splits, so "key down left shift" gives "key" and "down left shift", and a
    // second call on that rest gives "down" and "left shift". An empty line gives two empty
    // strings.
    const size_t space = line.find_first_of(" \t");
    if (space == std::string::npos) return {line, {}};
    return {line.substr(0, space), trim(line.substr(space + 1))};
}

using Kind = ScriptCommand::Kind;

// Parses one non-empty, comment-free line; returns an error text or fills `out`.
std::string parseLine(const std::string& line, ScriptCommand& out,
                      const std::function<bool(const std::string&)>& isKnownKey) {
    auto [word, rest] = splitWord(line);
    static const std::map<std::string, Kind> plain = {{"background", Kind::Background},
                                                      {"foreground", Kind::Foreground},
                                                      {"quit", Kind::Quit},
                                                      {"stay", Kind::Stay}};
    // These commands take the whole rest of the line as one argument, so an object or file path
    // may contain spaces without quotes.
    static const std::map<std::string, Kind> withPath = {{"tap", Kind::Tap},       {"hold", Kind::Hold},
                                                         {"release", Kind::Release}, {"dump", Kind::Dump},
                                                         {"screenshot", Kind::Screenshot}, {"ride", Kind::Ride}};
    if (auto it = plain.find(word); it != plain.end()) {
        if (!rest.empty()) return quoteScriptText(word) + " takes no argument";
        out.kind = it->second;
        return {};
    }
    if (auto it = withPath.find(word); it != withPath.end()) {
        if (rest.empty()) return quoteScriptText(word) + " needs " + (word == "dump" || word == "screenshot" || word == "ride" ? "a file" : "an object path");
        out.kind = it->second;
        out.text = rest;
        return {};
    }
    if (word == "key") {
        auto [action, name] = splitWord(rest);
        static const std::map<std::string, Kind> actions = {{"down", Kind::KeyDown}, {"up", Kind::KeyUp}, {"tap", Kind::KeyTap}};
        auto it = actions.find(action);
        if (it == actions.end()) return "'key' must be followed by down, up or tap, got " + quoteScriptText(action);
        if (name.empty()) return "'key " + action + "' needs a key name";
        // The check is optional: with an empty `isKnownKey`, every non-empty name is accepted.
        if (isKnownKey && !isKnownKey(name)) return "unknown key name " + quoteScriptText(name);
        out.kind = it->second;
        out.text = name;
        return {};
    }
    if (word == "wait" || word == "frames") {
        const bool seconds = word == "wait";
        const double max = seconds ? kMaxSeconds : kMaxFrames;
        auto value = parseNumber(rest, max);
        if (!value) {
            return "'" + word + "' needs a number of " + (seconds ? "seconds" : "frames") + " from 0 to " + limit(max) +
                   ", got " + quoteScriptText(rest);
        }
        // The whole-number test comes after the range test because it needs a parsed value. "wait
        // 2.5" is fine, while "frames 2.5" is refused.
        if (!seconds && !isWholeNumber(*value)) return "'frames' needs a whole number, got " + quoteScriptText(rest);
        out.kind = word == "wait" ? Kind::WaitSeconds : Kind::WaitFrames;
        out.number = *value;
        return {};
    }
    if (word == "wait-scene") {
        auto [index, timeout] = splitWord(rest);
        auto scene = parseNumber(index, kMaxSceneIndex);
        // The order matters: `!scene` short-circuits, so an empty optional is never dereferenced.
        if (!scene || !isWholeNumber(*scene)) return "'wait-scene' needs a scene index, got " + quoteScriptText(index);
        out.kind = Kind::WaitScene;
        out.number = *scene;
        // Without a second number the timeout stays at the 30 seconds parseScript() set:
        // "wait-scene 2" waits up to 30, "wait-scene 2 45" up to 45.
        if (!timeout.empty()) {
            auto seconds = parseNumber(timeout, kMaxSeconds);
            if (!seconds) {
                return "'wait-scene' timeout must be seconds from 0 to " + limit(kMaxSeconds) + ", got " +
                       quoteScriptText(timeout);
            }
            out.timeout = *seconds;
        }
        return {};
    }
    if (word == "now") {
        // The parsed date is used only as a check; the command keeps the text, which is parsed
        // again by whoever carries it out.
        if (!engine::parseDateTime(rest)) return "'now' needs a date like 2027-01-05T10:00:00, got " + quoteScriptText(rest);
        out.kind = Kind::Now;
        out.text = rest;
        return {};
    }
    return "unknown command " + quoteScriptText(word);
}

} // namespace

std::string cutForMessage(const std::string& text, size_t keep) {
    if (text.size() <= keep) return text;
    size_t cut = keep;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // not inside a UTF-8 letter
    // `cut` is the index of the first byte dropped. With `keep` at 80 and a two-byte letter at
    // bytes 79 and 80, byte 80 is a continuation byte, so the cut moves back to 79 and the whole
    // letter goes.
    return text.substr(0, cut) + "...";
}

std::string quoteScriptText(const std::string& text) {
    const std::string quoted = "'" + cutForMessage(text, kQuotedChars) + "'";
    return text.size() <= kQuotedChars ? quoted : quoted + " (" + std::to_string(text.size()) + " characters)";
}

ParsedScript parseScript(const std::string& text, const std::string& fileName,
                         const std::function<bool(const std::string&)>& isKnownKey) {
    ParsedScript result;
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        // A '#' starts a comment wherever it stands, even inside a path, and there is no way to
        // escape it.
        const size_t hash = raw.find('#');
        const std::string line = trim(hash == std::string::npos ? raw : raw.substr(0, hash));
        if (line.empty()) continue;
        ScriptCommand command{};
        command.line = lineNumber;
        command.timeout = 30;
        if (std::string problem = parseLine(line, command, isKnownKey); !problem.empty()) {
            result.error = fileName + ":" + std::to_string(lineNumber) + ": " + problem;
            // The first bad line ends the parse, and the commands before it are dropped, so a
            // result with an error never holds half a script.
            result.commands.clear();
            return result;
        }
        result.commands.push_back(std::move(command));
    }
    return result;
}

ParsedScript loadScript(const std::filesystem::path& file, const std::function<bool(const std::string&)>& isKnownKey) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ParsedScript missing;
        missing.error = file.string() + ": cannot read the script file";
        return missing;
    }
    std::ostringstream text;
    // An empty file inserts nothing and sets the stream's fail bit, but str() still returns an
    // empty string, which parses as a script with no commands.
    text << in.rdbuf();
    return parseScript(text.str(), file.string(), isKnownKey);
}

} // namespace flipline
