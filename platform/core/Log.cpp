/*
 * Trims, prefixes and stores log lines, echoing them to stderr while g_echo is on. One mutex
 * guards both the flag and the kept lines, so messages from several threads keep one order in both
 * places.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace engine {

namespace {
std::mutex g_mutex;
std::deque<std::string> g_lines;
bool g_echo = true;

const char* prefixOf(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}
} // namespace

void Log::write(LogLevel level, const std::string& line) {
    // Each message is a line of its own: a break at its end would print an empty line after it.
    const size_t end = line.find_last_not_of("\r\n");
    // An info line "done\r\n" becomes "[info] done"; a line of nothing but breaks leaves just the
    // prefix.
    std::string text = prefixOf(level) + line.substr(0, end == std::string::npos ? 0 : end + 1);
    std::lock_guard lock(g_mutex);
    if (g_echo) {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    g_lines.push_back(std::move(text));
    // With 200 lines kept, the next one pushes out the oldest.
    while (g_lines.size() > kKeptLines) {
        g_lines.pop_front();
    }
}

std::vector<std::string> Log::recent() {
    std::lock_guard lock(g_mutex);
    // Returns a copy, so the caller can read it after the lock is released.
    return {g_lines.begin(), g_lines.end()};
}

void Log::clear() {
    std::lock_guard lock(g_mutex);
    g_lines.clear();
}

void Log::setEcho(bool echo) {
    std::lock_guard lock(g_mutex);
    g_echo = echo;
}

bool Log::contains(const std::string& text) {
    std::lock_guard lock(g_mutex);
    for (const auto& line : g_lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

} // namespace engine
