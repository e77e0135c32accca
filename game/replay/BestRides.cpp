#include "game/replay/BestRides.h"

#include "game/replay/RideFile.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

BestRides::BestRides(std::filesystem::path dataDir) : store_(std::move(dataDir)) {}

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

void BestRides::offer(RideRecord ride) {
    if (!enabled()) return;
    const int level = ride.meta.level, bike = ride.meta.bike;
    const std::optional<float> best = bestSeconds(level, bike);
    if (best && *best <= ride.meta.seconds) return;
    if (running_ && running_->level == level && running_->bike == bike && running_->seconds <= ride.meta.seconds) return;
    for (RideRecord& other : waiting_) {
        if (other.meta.level != level || other.meta.bike != bike) continue;
        if (ride.meta.seconds < other.meta.seconds) other = std::move(ride);
        return;
    }
    waiting_.push_back(std::move(ride));
    if (!running_) startNext();
}

void BestRides::startNext() {
    while (!running_ && !waiting_.empty()) {
        RideRecord ride = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        const int level = ride.meta.level, bike = ride.meta.bike;
        const std::optional<float> best = bestSeconds(level, bike);
        if (best && *best <= ride.meta.seconds) continue; // a check that ended meanwhile kept a faster one
        Check check;
        check.level = level;
        check.bike = bike;
        check.seconds = ride.meta.seconds;
        const std::string name = "of level " + std::to_string(level) + " bike " + std::to_string(bike);
        std::string error;
        if (!check.check.startText(RideFile::toText(ride), name, store_.pathFor(level, bike), true, error)) {
            engine::Log::error("best ride of level ", level, " bike ", bike, " not kept: ", error);
            continue;
        }
        running_ = std::move(check);
    }
}

void BestRides::poll() {
    if (!running_) return;
    if (std::optional<RideCheck::Outcome> outcome = running_->check.poll()) {
        ended(*running_, *outcome);
        running_.reset();
        startNext();
    }
}

void BestRides::ended(const Check& check, const RideCheck::Outcome& outcome) {
    if (outcome.kept()) {
        engine::Log::info("best ", outcome.line);
    } else {
        engine::Log::warn("best ride of level ", check.level, " bike ", check.bike, " not kept (check exit code ",
                          outcome.exitCode, "): ", outcome.line);
    }
    best_.erase({check.level, check.bike}); // read again: the check may have kept it, or found a faster one there
}

void BestRides::finish(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (running_) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        std::optional<RideCheck::Outcome> outcome = running_->check.wait(std::max(left, std::chrono::milliseconds(0)));
        if (!outcome) break;
        ended(*running_, *outcome);
        running_.reset();
        startNext();
    }
    if (running_ || !waiting_.empty()) {
        engine::Log::warn("best ride check(s) stopped: the game ended before ", checking(), " of them did; those rides are not kept");
    }
    running_.reset(); // a check still running is stopped with its handle
    waiting_.clear();
}
