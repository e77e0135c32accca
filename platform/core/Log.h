#pragma once
// The engine's diagnostic log: one line per message to stderr, and the last
// lines kept in memory for the state dump.
#include <deque>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    /// Writes one line at the given level (thread-safe); line breaks at its end are dropped.
    static void write(LogLevel level, const std::string& line);
    /// The last kept lines, oldest first, each prefixed with its level.
    static std::vector<std::string> recent();
    /// Forgets the kept lines (tests).
    static void clear();
    /// Turns the stderr copy on or off (tests keep their output quiet).
    static void setEcho(bool echo);
    /// True when a kept line contains the text (tests).
    static bool contains(const std::string& text);

    template <class... Parts> static void info(const Parts&... parts) { write(LogLevel::Info, join(parts...)); }
    template <class... Parts> static void warn(const Parts&... parts) { write(LogLevel::Warning, join(parts...)); }
    template <class... Parts> static void error(const Parts&... parts) { write(LogLevel::Error, join(parts...)); }

    template <class... Parts> static std::string join(const Parts&... parts) {
        std::ostringstream out;
        (out << ... << parts);
        return out.str();
    }

private:
    static constexpr size_t kKeptLines = 200;
};

} // namespace engine
