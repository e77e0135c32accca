#pragma once
// Checks a ride off the main thread: a copy of the game's own binary replays it
// headless, with no sound, no window and a data folder of its own (so nothing is
// paid, stored or sent twice), measures it, and writes the checked ride with the
// poses of every frame (docs/ride-files.md, `--verify-ride`). Started from an
// argument list, never a shell; asked once a frame whether it ended, never waited
// for unless asked. Best rides, imports and the ghost's shipped rides use it.
#include "platform/device/ChildProcess.h"

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

class RideCheck {
public:
    /// How a check ended.
    struct Outcome {
        int exitCode = 0;  // 0 checked (or measured), 3 refused by its replay, 2 unreadable, other: failed
        std::string line;  // the check's own line ("ride FILE: checked (...)"), or why there is none
        bool kept() const { return exitCode == 0; }
    };
    /// Exit code of a ride whose replay does not end where the ride says.
    static constexpr int kRefused = 3;

    RideCheck() = default;
    /// A check still running when it goes is stopped; its folder goes with it.
    ~RideCheck();
    RideCheck(RideCheck&& other) noexcept;
    RideCheck& operator=(RideCheck&& other) noexcept;

    /// The game binary checks run (the app sets its own at start); empty: checks cannot start.
    static void setGameBinary(std::filesystem::path program);
    static const std::filesystem::path& gameBinary();

    /// Starts checking `ride` (a ride file or a recording); the checked ride goes to `out` (with
    /// `keepFaster`, only when faster than the ride already there). False with `error` set.
    bool start(const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster, std::string& error);
    /// Starts checking `text` (a ride file's text), written to the check's own folder first; the
    /// outcome's line calls it `name`.
    bool startText(const std::string& text, const std::string& name, const std::filesystem::path& out, bool keepFaster,
                   std::string& error);
    bool running() const { return child_.running(); }
    /// Nothing while it runs; then how it ended (once).
    std::optional<Outcome> poll();
    /// Waits at most `limit`; how it ended, or nothing (and it still runs).
    std::optional<Outcome> wait(std::chrono::milliseconds limit);

    /// The argument list of a check (tests).
    static std::vector<std::string> args(const std::filesystem::path& program, const std::filesystem::path& folder,
                                         const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster);

private:
    bool makeFolder(std::string& error);
    bool launch(const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster, std::string& error);
    Outcome ended(int exitCode);
    void removeFolder();

    engine::ChildProcess child_;
    std::filesystem::path folder_; // its own: the data folder, the ride's copy, the output
    std::string name_;             // what the line calls a copy checked from text
};
