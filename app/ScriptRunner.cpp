#include "app/ScriptRunner.h"

#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

#include <sstream>

namespace flipline {

namespace {
using Kind = ScriptCommand::Kind;
// A scaled wait that sees no game time pass for this many frames has stalled
// (time scale 0): fail instead of hanging the run.
constexpr int64_t kStallFrames = 60 * 600;
} // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, std::string fileName, AutomationHooks hooks)
    : commands_(std::move(commands)), fileName_(std::move(fileName)), hooks_(std::move(hooks)) {}

void ScriptRunner::fail(const ScriptCommand& command, const std::string& what) {
    // Hooks repeat the command's text (a widget path), which may be a runaway line.
    constexpr size_t kShownChars = 3 * kQuotedChars;
    std::string shown = cutForMessage(what, kShownChars);
    if (what.size() > kShownChars) shown += " (" + std::to_string(what.size()) + " characters)";
    error_ = fileName_ + ":" + std::to_string(command.line) + ": " + shown;
    engine::Log::error("script ", error_);
    status_ = Status::Failed;
}

void ScriptRunner::releaseTaps() {
    for (const std::string& key : keysToRelease_) hooks_.key(key, false);
    keysToRelease_.clear();
    settleFrames_ = 0;
}

ScriptRunner::Status ScriptRunner::step() {
    if (status_ != Status::Running) return status_;
    releaseTaps(); // a tap is down for exactly one frame
    while (index_ < commands_.size() && status_ == Status::Running) {
        const ScriptCommand& command = commands_[index_];
        if (!issue(command)) return status_;
        ++index_;
        started_ = false;
    }
    if (status_ == Status::Running && index_ >= commands_.size() && keysToRelease_.empty() && settleFrames_ == 0) {
        status_ = Status::Finished;
    }
    return status_;
}

bool ScriptRunner::waiting(const ScriptCommand& command) {
    const double now = engine::Time::timeAsDouble();
    switch (command.kind) {
    case Kind::WaitSeconds:
        if (!started_) {
            waitUntil_ = now + command.number;
            lastScaledTime_ = now;
            stalledFrames_ = 0;
        }
        if (now >= waitUntil_ - 1e-9) return false;
        stalledFrames_ = now > lastScaledTime_ ? 0 : stalledFrames_ + 1;
        lastScaledTime_ = now;
        if (stalledFrames_ > kStallFrames) fail(command, "wait stalled: no game time passes (time scale is 0)");
        return true;
    case Kind::WaitFrames:
        if (!started_) waitUntil_ = static_cast<double>(engine::Time::frameCount()) + command.number;
        return static_cast<double>(engine::Time::frameCount()) < waitUntil_;
    case Kind::WaitScene: {
        if (!started_) waitUntil_ = engine::Time::unscaledTimeAsDouble() + command.timeout;
        if (engine::SceneManager::activeSceneIndex() == static_cast<int>(command.number)) return false;
        if (engine::Time::unscaledTimeAsDouble() >= waitUntil_) {
            std::ostringstream what;
            what << "wait-scene " << command.number << " timed out after " << command.timeout << " s (scene "
                 << engine::SceneManager::activeSceneIndex() << " is active)";
            fail(command, what.str());
        }
        return true;
    }
    default: return false;
    }
}

bool ScriptRunner::issue(const ScriptCommand& command) {
    auto needs = [&](bool present, const char* what) {
        if (!present) fail(command, std::string(what) + " is not available in this build");
        return present;
    };
    auto check = [&](const std::string& problem) {
        if (!problem.empty()) fail(command, problem);
        return problem.empty();
    };
    switch (command.kind) {
    case Kind::KeyDown:
    case Kind::KeyUp:
    case Kind::KeyTap:
        if (!needs(bool(hooks_.key), "keyboard input")) return false;
        hooks_.key(command.text, command.kind != Kind::KeyUp);
        if (command.kind == Kind::KeyTap) keysToRelease_.push_back(command.text);
        return true;
    case Kind::Tap:
    case Kind::Hold:
    case Kind::Release: {
        if (!needs(bool(hooks_.press), "pressing UI widgets")) return false;
        const auto press = command.kind == Kind::Tap    ? AutomationHooks::Press::Tap
                           : command.kind == Kind::Hold ? AutomationHooks::Press::Hold
                                                        : AutomationHooks::Press::Release;
        if (!check(hooks_.press(command.text, press))) return false;
        // The toolkit lifts a tap in the next frame: let that frame run before the script ends.
        if (command.kind == Kind::Tap) settleFrames_ = 1;
        return true;
    }
    case Kind::WaitSeconds:
    case Kind::WaitFrames:
    case Kind::WaitScene: {
        const bool wait = waiting(command);
        started_ = true;
        return !wait && status_ == Status::Running;
    }
    case Kind::Now: return needs(bool(hooks_.setNow), "the clock") && check(hooks_.setNow(command.text));
    case Kind::Background:
    case Kind::Foreground:
        if (!needs(bool(hooks_.background), "background events")) return false;
        hooks_.background(command.kind == Kind::Background);
        return true;
    case Kind::Dump: return needs(bool(hooks_.dump), "the state dump") && check(hooks_.dump(command.text));
    case Kind::Screenshot:
        // The picture is of the frame drawn after this step: wait for it, then say whether it was written,
        // so a screenshot just before the end of the script is still taken and a failed one fails the run.
        if (!started_) {
            started_ = true;
            if (needs(hooks_.screenshot && hooks_.screenshotResult, "screenshots")) check(hooks_.screenshot(command.text));
            return false;
        }
        return check(hooks_.screenshotResult());
    case Kind::Ride:
        // The script goes on after the recorded run's last frame.
        if (!started_) {
            started_ = true;
            if (!needs(hooks_.ride && hooks_.riding, "recorded rides") || !check(hooks_.ride(command.text))) return false;
        }
        return !hooks_.riding();
    case Kind::Quit:
        index_ = commands_.size();
        status_ = Status::Finished;
        return false;
    case Kind::Stay:
        stay_ = true;
        return true;
    }
    return true;
}

} // namespace flipline
