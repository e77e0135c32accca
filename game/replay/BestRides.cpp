/*
 * Passes rides from the main thread to one worker and results back. offer() drops rides that
 * cannot win and queues the rest in waiting_; work() takes them in order and runs check(); a
 * result goes to ended_, which poll() empties into best_. mutex_ guards the two queues, busy_,
 * busyWith_ and stopping_, while best_ belongs to the main thread and has no lock. wake_ serves
 * both directions: a new ride wakes the worker, and a finished check wakes finish().
 */
#include "game/replay/BestRides.h"

#include "game/replay/RideFile.h"
#include "game/state/StoredSwitch.h"
#include "platform/core/Log.h"

namespace {
// How often a running check looks whether the game is stopping it.
constexpr std::chrono::milliseconds kStopCheck{20};
} // namespace

BestRides::BestRides(std::filesystem::path dataDir) : store_(std::move(dataDir)) {
    // Started in the body, when the members work() uses are all built.
    worker_ = std::thread([this] { work(); });
}

BestRides::~BestRides() { finish(std::chrono::milliseconds(0)); }

bool BestRides::enabled() { return StoredSwitches::keepBestRides().on(); }

void BestRides::setEnabled(bool on) { StoredSwitches::keepBestRides().set(on); }

std::optional<float> BestRides::bestSeconds(int level, int bike) {
    auto it = best_.find({level, bike});
    if (it != best_.end()) return it->second;
    std::optional<float> seconds;
    if (std::optional<RideMeta> meta = store_.best(level, bike)) seconds = meta->seconds;
    // Having no best is remembered as well, so a level without one is not looked up on disk at
    // each call.
    best_[{level, bike}] = seconds;
    return seconds;
}

size_t BestRides::checking() const {
    std::lock_guard lock(mutex_);
    // Ended checks count until poll() takes them in: two waiting, one running and one ended give
    // 4.
    return waiting_.size() + (busy_ ? 1 : 0) + ended_.size();
}

void BestRides::offer(RideRecord ride) {
    if (!enabled()) return;
    // Only what is known already: a best not read yet is the worker's to read.
    if (auto it = best_.find({ride.meta.level, ride.meta.bike}); it != best_.end() && it->second &&
                                                                  *it->second <= ride.meta.seconds) {
        return;
    }
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    if (busy_ && busyWith_.level == ride.meta.level && busyWith_.bike == ride.meta.bike &&
        busyWith_.seconds <= ride.meta.seconds) {
        return;
    }
    for (RideRecord& other : waiting_) {
        if (other.meta.level != ride.meta.level || other.meta.bike != ride.meta.bike) continue;
        // The faster ride takes over the slower one's place in the queue: with 42.5 s waiting,
        // 41.9 s replaces it and 43 s is dropped. No wake is needed, as the entry was already
        // announced.
        if (ride.meta.seconds < other.meta.seconds) other = std::move(ride);
        return;
    }
    waiting_.push_back(std::move(ride));
    wake_.notify_one();
}

void BestRides::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_) return;
        RideRecord ride = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        busy_ = true;
        busyWith_ = ride.meta;
        // A check can run long; with the lock released, offer() and poll() get through meanwhile.
        lock.unlock();
        std::optional<Ended> ended = check(ride);
        lock.lock();
        busy_ = false;
        if (ended) ended_.push_back(std::move(*ended));
        wake_.notify_all();
    }
}

std::optional<BestRides::Ended> BestRides::check(const RideRecord& ride) {
    const int level = ride.meta.level, bike = ride.meta.bike;
    // The worker asks the store and not best_, which is the main thread's. An earlier check may
    // have kept a faster ride since this one was queued.
    std::optional<RideMeta> kept = store_.best(level, bike);
    if (kept && kept->seconds <= ride.meta.seconds) return std::nullopt;
    Ended ended;
    ended.level = level;
    ended.bike = bike;
    RideCheck check;
    std::string error;
    const std::string name = "of level " + std::to_string(level) + " bike " + std::to_string(bike);
    if (!check.startText(RideFile::toText(ride), name, store_.pathFor(level, bike), true, error)) {
        ended.outcome.exitCode = 1;
        ended.outcome.line = error;
    } else {
        std::optional<RideCheck::Outcome> outcome;
        while (!(outcome = check.wait(kStopCheck))) {
            std::lock_guard lock(mutex_);
            if (stopping_) return std::nullopt; // the check goes with its handle, killed
        }
        ended.outcome = std::move(*outcome);
    }
    // Read again whatever the outcome, so best_ ends up with what the store holds, also after a
    // failed check.
    if (std::optional<RideMeta> now = store_.best(level, bike)) ended.best = now->seconds;
    return ended;
}

void BestRides::poll() {
    std::vector<Ended> ended;
    {
        std::lock_guard lock(mutex_);
        if (ended_.empty()) return;
        ended.swap(ended_);
    }
    for (const Ended& e : ended) takeIn(e);
}

void BestRides::takeIn(const Ended& ended) {
    if (ended.outcome.kept()) {
        engine::Log::info("best ", ended.outcome.line);
    } else {
        engine::Log::warn("best ride of level ", ended.level, " bike ", ended.bike, " not kept (check exit code ",
                          ended.outcome.exitCode, "): ", ended.outcome.line);
    }
    best_[{ended.level, ended.bike}] = ended.best;
}

void BestRides::finish(std::chrono::milliseconds limit) {
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, limit, [this] { return waiting_.empty() && !busy_; });
        if (!waiting_.empty() || busy_) {
            engine::Log::warn("best ride checks stopped: the game ended before ", waiting_.size() + (busy_ ? 1 : 0),
                              " of them did; those rides are not kept");
        }
        stopping_ = true;
        waiting_.clear();
        wake_.notify_all();
    }
    // Joined after the lock is released: the worker needs mutex_ to see stopping_, so joining
    // inside the block would hang.
    if (worker_.joinable()) worker_.join();
    poll();
}
