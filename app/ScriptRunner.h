#pragma once
#include "app/Script.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace flipline {

/// What the script can reach in the running game. The app fills these in from
/// whichever subsystems exist; a missing one makes its commands fail clearly.
struct AutomationHooks {
    enum class Press { Tap, Hold, Release };
    /// Presses or releases a key by name.
    std::function<void(const std::string& key, bool down)> key;
    /// Presses a UI widget by object path (a tap lifts itself next frame); returns an error text or "".
    std::function<std::string(const std::string& path, Press press)> press;
    /// Asks for a PNG of the next drawn frame; returns an error text or "".
    std::function<std::string(const std::filesystem::path& file)> screenshot;
    /// After that frame was drawn: "" when the PNG was written, else why not.
    std::function<std::string()> screenshotResult;
    /// Writes the state dump; returns an error text or "".
    std::function<std::string(const std::filesystem::path& file)> dump;
    /// Sends the app to the background (true) or brings it back (false).
    std::function<void(bool background)> background;
    /// Plays a recording's input into the scene running now, as if the recording had started it;
    /// returns an error text or "".
    std::function<std::string(const std::filesystem::path& file)> ride;
    /// True while the recording started by `ride` has frames to go.
    std::function<bool()> riding;
    /// Moves the local clock; returns an error text or "".
    std::function<std::string(const std::string& date)> setNow;
};

/// Runs a parsed script one frame at a time: step() before each engine tick
/// issues the commands that are due and says whether the script goes on.
class ScriptRunner {
public:
    enum class Status { Running, Finished, Failed };

    ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName, AutomationHooks hooks);

    /// Issues every command due before this frame; call once per frame.
    Status step();
    /// True when the script ended with `stay`.
    bool stays() const { return stay_; }
    /// "FILE:LINE: ..." of the failure, if any.
    const std::string& error() const { return error_; }

private:
    /// Runs the command at index_; returns false when it has to wait for frames.
    bool issue(const ScriptCommand& command);
    bool waiting(const ScriptCommand& command);
    void fail(const ScriptCommand& command, const std::string& what);
    void releaseTaps();

    std::vector<ScriptCommand> commands_;
    std::string fileName_;
    AutomationHooks hooks_;
    size_t index_ = 0;
    bool started_ = false;      // the command at index_ has begun waiting
    double waitUntil_ = 0;      // scaled or unscaled seconds, or a frame number
    int64_t stalledFrames_ = 0; // frames a scaled wait made no progress
    double lastScaledTime_ = 0;
    std::vector<std::string> keysToRelease_;
    int settleFrames_ = 0; // frames still owed to a tap before the script may end
    bool stay_ = false;
    Status status_ = Status::Running;
    std::string error_;
};

} // namespace flipline
