#include "game/replay/BestRides.h"

#include "game/replay/RideFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <cstdlib>
#include <fstream>

namespace {

std::string lastLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line)) {
        if (line.rfind("ride ", 0) == 0) last = line;
    }
    return last;
}

std::filesystem::path makeCheckFolder(std::string& error) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / "flipline-check-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a folder for the check under " + temp.string();
        return {};
    }
    return pattern;
}

} // namespace

BestRides::BestRides(std::filesystem::path dataDir, std::filesystem::path program)
    : store_(std::move(dataDir)), program_(std::move(program)) {}

BestRides::~BestRides() { finish(std::chrono::milliseconds(0)); }

bool BestRides::enabled() { return engine::Prefs::getInt(kSettingKey, 1) != 0; }

std::optional<float> BestRides::bestSeconds(int level, int bike) {
    auto it = best_.find({level, bike});
    if (it != best_.end()) return it->second;
    std::optional<float> seconds;
    if (std::optional<RideMeta> meta = store_.best(level, bike)) seconds = meta->seconds;
    best_[{level, bike}] = seconds;
    return seconds;
}

std::vector<std::string> BestRides::checkArgs(const std::filesystem::path& program, const std::filesystem::path& folder,
                                              const std::filesystem::path& out) {
    return {program.string(), "--headless",  "--no-sound",    "--data-dir", (folder / "data").string(),
            "--verify-ride",  (folder / "ride.ride").string(), "--ride-out", out.string(), "--keep-faster"};
}

void BestRides::offer(RideRecord ride) {
    if (!enabled()) return;
    const int level = ride.meta.level, bike = ride.meta.bike;
    const std::optional<float> best = bestSeconds(level, bike);
    if (best && *best <= ride.meta.seconds) return;
    if (program_.empty()) {
        engine::Log::warn("best ride of level ", level, " bike ", bike, " not kept: no game binary to check it with");
        return;
    }
    std::string error;
    Check check;
    check.folder = makeCheckFolder(error);
    check.level = level;
    check.bike = bike;
    check.seconds = ride.meta.seconds;
    if (!check.folder.empty()) {
        std::ofstream out(check.folder / "ride.ride", std::ios::binary);
        out << RideFile::toText(ride);
        if (!out.flush()) error = "cannot write " + (check.folder / "ride.ride").string();
    }
    if (error.empty()) {
        check.child.start(program_, checkArgs(program_, check.folder, store_.pathFor(level, bike)), check.folder / "check.log",
                          error);
    }
    if (!error.empty()) {
        engine::Log::error("best ride of level ", level, " bike ", bike, " not kept: ", error);
        std::error_code ec;
        if (!check.folder.empty()) std::filesystem::remove_all(check.folder, ec);
        return;
    }
    checks_.push_back(std::move(check));
}

void BestRides::poll() {
    for (size_t i = 0; i < checks_.size();) {
        if (std::optional<int> code = checks_[i].child.poll()) {
            ended(checks_[i], *code);
            checks_.erase(checks_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

void BestRides::ended(Check& check, int exitCode) {
    const std::string line = lastLine(check.folder / "check.log");
    if (exitCode == 0) {
        engine::Log::info("best ride of level ", check.level, " bike ", check.bike, ": ", line);
    } else {
        engine::Log::warn("best ride of level ", check.level, " bike ", check.bike, " not kept (check exit code ", exitCode,
                          "): ", line.empty() ? "no report" : line);
    }
    best_.erase({check.level, check.bike}); // read again: the check may have kept it, or found a faster one there
    std::error_code ec;
    std::filesystem::remove_all(check.folder, ec);
}

void BestRides::finish(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (Check& check : checks_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        std::optional<int> code = check.child.wait(std::max(left, std::chrono::milliseconds(0)));
        if (!code) {
            engine::Log::warn("best ride of level ", check.level, " bike ", check.bike,
                              " not kept: the game ended before its check did");
            check.child.kill();
            code = 137;
        }
        ended(check, *code);
    }
    checks_.clear();
}
