#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace flipline {

/// One line of an automation script, checked when the script is read.
struct ScriptCommand {
    enum class Kind {
        KeyDown, KeyUp, KeyTap,
        Tap, Hold, Release,
        WaitSeconds, WaitFrames, WaitScene,
        Now, Background, Foreground,
        Dump, Screenshot, Ride,
        Quit, Stay,
    };
    Kind kind;
    int line = 0;          // 1-based line in the file
    std::string text;      // key name, object path, file path or date text
    double number = 0;     // seconds, frames or scene index
    double timeout = 30;   // wait-scene: seconds of game frames before it fails
};

/// A parsed script, or the first bad line.
struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error; // "FILE:LINE: what was wrong"; empty when good
};

/// How much of a piece of script text a message repeats.
inline constexpr size_t kQuotedChars = 80;
/// The text as it is, or cut after `keep` bytes (never inside a UTF-8 letter) with "..." at the cut.
std::string cutForMessage(const std::string& text, size_t keep);
/// The text in quotes for a message; past kQuotedChars it is cut and its length given
/// (a file that is not a script can hold one line of megabytes).
std::string quoteScriptText(const std::string& text);

/// Reads a script; `isKnownKey` checks key names so a typo fails before the run starts.
ParsedScript parseScript(const std::string& text, const std::string& fileName,
                         const std::function<bool(const std::string&)>& isKnownKey);
/// Reads a script file; a missing file is reported as the error.
ParsedScript loadScript(const std::filesystem::path& file, const std::function<bool(const std::string&)>& isKnownKey);

} // namespace flipline
