#include "game/ghost/GhostSource.h"

#include "game/replay/RideFile.h"
#include "platform/record/RecordingReader.h"

#include <atomic>
#include <condition_variable>
#include <fstream>
#include <limits>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::mutex g_makerLock;
GhostSource::PoseMaker g_maker;

// The poses being made now, by file: a second level asking for one waits for the first making.
std::mutex g_makingLock;
std::condition_variable g_madeOne;
std::set<fs::path> g_making;
constexpr auto kLookAgain = std::chrono::milliseconds(50); // how often a waiting worker checks for a stop

// Every worker thread, kept until it ends and is joined: none outlives the game.
class Workers {
public:
    ~Workers() { stopAll(); }
    void add(std::function<void(std::stop_token)> job) {
        std::lock_guard<std::mutex> hold(lock_);
        joinEnded();
        auto ended = std::make_shared<std::atomic<bool>>(false);
        threads_.push_back({std::jthread([job = std::move(job), ended](std::stop_token stop) {
                                job(stop);
                                *ended = true;
                            }),
                            ended});
    }
    void stopAll() {
        std::vector<Worker> all;
        {
            std::lock_guard<std::mutex> hold(lock_);
            all.swap(threads_);
        }
        for (Worker& w : all) w.thread.request_stop();
        g_madeOne.notify_all();
        for (Worker& w : all) w.thread.join();
    }
    size_t running() {
        std::lock_guard<std::mutex> hold(lock_);
        joinEnded();
        return threads_.size();
    }

private:
    struct Worker {
        std::jthread thread;
        std::shared_ptr<std::atomic<bool>> ended;
    };
    void joinEnded() {
        std::erase_if(threads_, [](Worker& w) {
            if (!*w.ended) return false;
            w.thread.join();
            return true;
        });
    }
    std::mutex lock_;
    std::vector<Worker> threads_;
};

Workers& workers() {
    static Workers all;
    return all;
}

// Makes the poses of `ride` unless another worker is making them; true when they are there after.
bool makeOnce(const GhostSource::PoseMaker& maker, const GhostSource::Ride& ride, std::string& error, std::stop_token stop) {
    {
        std::unique_lock<std::mutex> hold(g_makingLock);
        while (g_making.count(ride.poses) && !stop.stop_requested()) g_madeOne.wait_for(hold, kLookAgain);
        if (stop.stop_requested()) {
            error = "the game is ending";
            return false;
        }
        std::error_code ec;
        if (fs::exists(ride.poses, ec)) return true; // the other making made them
        g_making.insert(ride.poses);
    }
    std::error_code ec;
    fs::create_directories(ride.poses.parent_path(), ec);
    const bool made = maker(ride.recording, ride.poses, error, stop);
    {
        std::lock_guard<std::mutex> hold(g_makingLock);
        g_making.erase(ride.poses);
    }
    g_madeOne.notify_all();
    return made;
}

bool isHash(const std::string& w) {
    return w.size() == 16 && w.find_first_not_of("0123456789abcdef") == std::string::npos;
}

// Poses made for an earlier listing of the same level and bike: `made` is "levelL-bikeB-HASH.ride",
// the others are that name with another hash, or with none (as earlier versions named them).
void removeStale(const fs::path& made) {
    const std::string stem = made.stem().string();
    const size_t dash = stem.rfind('-');
    if (dash == std::string::npos) return;
    const std::string prefix = stem.substr(0, dash);
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(made.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.path() == made || name.compare(0, prefix.size(), prefix) != 0 || name.size() <= prefix.size()) continue;
        const char next = name[prefix.size()];
        if ((next == '-' || next == '.') && entry.path().extension() == ".ride") fs::remove(entry.path(), ec);
    }
}

int bikeOf(const engine::Recording& r) {
    for (const auto& [flag, value] : r.start.flags) {
        if (flag == "--bike") return std::atoi(value.c_str());
    }
    return 0;
}
} // namespace

void GhostSource::setPoseMaker(PoseMaker maker) {
    std::lock_guard<std::mutex> hold(g_makerLock);
    g_maker = std::move(maker);
}

std::optional<GhostSource::Ride> GhostSource::threeStarRide(const fs::path& ridesFolder, const fs::path& dataFolder,
                                                            int level) {
    std::ifstream list(ridesFolder / "release-hashes.txt");
    const std::string prefix = "level" + std::to_string(level) + "-bike";
    std::optional<Ride> best;
    double bestTime = std::numeric_limits<double>::infinity();
    std::string line;
    // Each line: ride file, state hash, finish time (s), front flips, back flips.
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#' || line.compare(0, prefix.size(), prefix) != 0) continue;
        std::istringstream in(line);
        std::string file, hash;
        double seconds = 0;
        if (!(in >> file >> hash >> seconds)) continue;
        const std::string digits = file.substr(prefix.size(), file.size() - prefix.size() - 4);
        if (file.size() <= prefix.size() + 4 || file.compare(file.size() - 4, 4, ".rec") != 0 ||
            digits.find_first_not_of("0123456789") != std::string::npos || digits.empty() || !isHash(hash)) {
            continue;
        }
        if (seconds < bestTime) {
            bestTime = seconds;
            // The kept file is named from the level and bike numbers and the hash the ride replays to
            // in this build: a ride recorded again (a new ground, a physics change) gets new poses.
            const int bike = std::atoi(digits.c_str());
            const std::string name = "level" + std::to_string(level) + "-bike" + std::to_string(bike);
            best = Ride{ridesFolder / (name + ".rec"), dataFolder / "ghosts" / (name + "-" + hash + ".ride"), bike};
        }
    }
    return best;
}

GhostSource::Loaded GhostSource::loadNow(const Ride& ride, std::stop_token stop) {
    Loaded out;
    out.bike = ride.bike;
    std::error_code ec;
    if (!fs::exists(ride.poses, ec)) {
        PoseMaker maker;
        {
            std::lock_guard<std::mutex> hold(g_makerLock);
            maker = g_maker;
        }
        // Nothing to make them with (a replay, a tool): no ghost, and nothing wrong either.
        if (!maker || ride.recording.empty()) return out;
        std::string error;
        if (!makeOnce(maker, ride, error, stop)) {
            out.error = ride.recording.string() + ": its poses could not be made: " + error;
            return out;
        }
        removeStale(ride.poses);
    }
    // A kept ride (its achievements, then its recording) or a bare recording with pose lines.
    const ReadRide read = RideFile::load(ride.poses);
    const engine::Recording* recording = &read.ride.recording;
    engine::ReadRecording bare;
    if (!read.error.empty()) {
        bare = engine::RecordingReader::load(ride.poses);
        if (!bare.error.empty()) {
            out.error = read.error;
            return out;
        }
        recording = &bare.recording;
    }
    std::string error;
    auto track = std::make_shared<PoseTrack>(PoseTrack::fromSamples(recording->poses, error));
    if (!error.empty()) {
        out.error = ride.poses.string() + ": " + error;
        return out;
    }
    out.bike = read.error.empty() ? read.ride.meta.bike : bikeOf(*recording);
    out.track = std::move(track);
    return out;
}

void GhostSource::start(const Ride& ride) {
    shared_ = std::make_shared<Shared>();
    // The worker may outlive the level (a long replay, a quick retry): it only ever touches `shared`.
    workers().add([shared = shared_, ride](std::stop_token stop) {
        Loaded loaded = loadNow(ride, stop);
        std::lock_guard<std::mutex> hold(shared->lock);
        shared->result = std::move(loaded);
    });
}

void GhostSource::stopWorkers() { workers().stopAll(); }

size_t GhostSource::workersRunning() { return workers().running(); }

std::optional<GhostSource::Loaded> GhostSource::take() {
    if (!shared_) return std::nullopt;
    std::lock_guard<std::mutex> hold(shared_->lock);
    std::optional<Loaded> out = std::move(shared_->result);
    shared_->result.reset();
    if (out) shared_.reset();
    return out;
}
