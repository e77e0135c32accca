/*
 * Runs a copy of the game as a child process to replay one ride, and turns its log into an
 * Outcome. start() or startText() makes a temporary folder and launches the child; poll() or
 * wait() then gives nothing until the child exits, after which ended() reads the report and
 * deletes the folder. A non-empty folder_ means this object owns that folder and has to remove it
 * or hand it on in a move.
 */
#include "game/replay/RideCheck.h"

#include <cstdlib>
#include <fstream>

namespace {

// A static inside a function is built on first use, so setting it does not depend on
// initialisation order. It stays an empty path until setGameBinary(), and launch() refuses to
// start with that.
std::filesystem::path& binary() {
    static std::filesystem::path program;
    return program;
}

std::string reportLine(const std::filesystem::path& log) {
    std::ifstream in(log);
    std::string last;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 asks whether the line starts with "ride ". Later matches replace
        // earlier ones, and a log that cannot be opened gives an empty string.
        if (line.rfind("ride ", 0) == 0) last = line;
    }
    return last;
}

} // namespace

RideCheck::~RideCheck() {
    // The child goes first, since its data and log are inside the folder.
    child_.kill();
    removeFolder();
}

RideCheck::RideCheck(RideCheck&& other) noexcept
    : child_(std::move(other.child_)), folder_(std::move(other.folder_)), name_(std::move(other.name_)) {
    // A moved-from path has no promised value; left filled, other's destructor would delete the
    // folder this object now uses.
    other.folder_.clear();
}

RideCheck& RideCheck::operator=(RideCheck&& other) noexcept {
    if (this != &other) {
        child_.kill();
        removeFolder();
        child_ = std::move(other.child_);
        folder_ = std::move(other.folder_);
        name_ = std::move(other.name_);
        other.folder_.clear();
    }
    return *this;
}

void RideCheck::setGameBinary(std::filesystem::path program) { binary() = std::move(program); }

const std::filesystem::path& RideCheck::gameBinary() { return binary(); }

std::vector<std::string> RideCheck::args(const std::filesystem::path& program, const std::filesystem::path& folder,
                                         const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster) {
    // The data directory lies in the temporary folder, so the replay does not run on the player's
    // own.
    std::vector<std::string> list = {program.string(), "--headless", "--no-sound", "--data-dir", (folder / "data").string(),
                                     "--verify-ride", ride.string(), "--ride-out", out.string()};
    if (keepFaster) list.push_back("--keep-faster");
    return list;
}

bool RideCheck::makeFolder(std::string& error) {
    std::error_code ec;
    std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) temp = "/tmp";
    std::string pattern = (temp / "flipline-check-XXXXXX").string();
    // mkdtemp fills in the X's inside the string's own buffer, so pattern holds the real name
    // afterwards.
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the check under " + temp.string();
        return false;
    }
    folder_ = pattern;
    return true;
}

bool RideCheck::launch(const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster,
                       std::string& error) {
    if (gameBinary().empty()) {
        error = "no game binary to check rides with";
    } else if (child_.start(gameBinary(), args(gameBinary(), folder_, ride, out, keepFaster), folder_ / "check.log", error)) {
        return true;
    }
    removeFolder();
    return false;
}

bool RideCheck::start(const std::filesystem::path& ride, const std::filesystem::path& out, bool keepFaster,
                      std::string& error) {
    if (running()) {
        error = "a check is already running";
        return false;
    }
    return makeFolder(error) && launch(ride, out, keepFaster, error);
}

bool RideCheck::startText(const std::string& text, const std::string& name, const std::filesystem::path& out,
                          bool keepFaster, std::string& error) {
    if (running()) {
        error = "a check is already running";
        return false;
    }
    if (!makeFolder(error)) return false;
    const std::filesystem::path ride = folder_ / "ride.ride";
    std::ofstream file(ride, std::ios::binary);
    // flush() brings a full disk to light here, before a child is given a cut-off ride.
    if (!(file << text) || !file.flush()) {
        error = "cannot write " + ride.string();
        removeFolder();
        return false;
    }
    file.close();
    name_ = name;
    return launch(ride, out, keepFaster, error);
}

std::optional<RideCheck::Outcome> RideCheck::poll() {
    const std::optional<int> code = child_.poll();
    if (!code) return std::nullopt;
    return ended(*code);
}

std::optional<RideCheck::Outcome> RideCheck::wait(std::chrono::milliseconds limit) {
    const std::optional<int> code = child_.wait(limit);
    if (!code) return std::nullopt;
    return ended(*code);
}

RideCheck::Outcome RideCheck::ended(int exitCode) {
    Outcome outcome;
    outcome.exitCode = exitCode;
    outcome.line = reportLine(folder_ / "check.log");
    // The check names the copy it replayed; whoever asked knows the ride by its own name.
    const std::string copy = (folder_ / "ride.ride").string();
    // With name_ "of level 3 bike 1", a report starting "ride FOLDER/ride.ride" then reads "ride
    // of level 3 bike 1".
    if (const size_t at = outcome.line.find(copy); !name_.empty() && at != std::string::npos) {
        outcome.line.replace(at, copy.size(), name_);
    }
    if (outcome.line.empty()) outcome.line = "the check ended with exit code " + std::to_string(exitCode) + " and no report";
    removeFolder();
    return outcome;
}

void RideCheck::removeFolder() {
    if (folder_.empty()) return;
    // The error_code form does not throw on a file error, which matters in the destructor and the
    // noexcept move.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    folder_.clear();
}
