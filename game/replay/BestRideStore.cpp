/*
 * Reads, replaces and exports best rides on disk. best() checks a file and hands a bad one to
 * setAside(), so its callers see either a usable meta or nothing. keepIfFaster() takes the folder
 * lock, compares times and only then writes. exportBest() asks best() first and then loads the
 * full ride for the copy.
 */
#include "game/replay/BestRideStore.h"

#include "game/replay/RideFile.h"
#include "platform/core/Log.h"
#include "platform/device/AtomicFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Holds the folder's lock while it lives: two checks finishing at once keep the faster ride.
class FolderLock {
public:
    explicit FolderLock(const std::filesystem::path& folder) {
        // The lock sits on a file of its own, since the ride files get replaced and a lock on one
        // would stay with the old file. O_CLOEXEC keeps the descriptor out of programs started
        // meanwhile, which could otherwise hold the lock after this object is gone.
        fd_ = ::open((folder / ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        // LOCK_EX waits until another holder lets go; a failed call leaves fd_ at -1, which held()
        // reports.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_); // closing lets the lock go
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::string secondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(seconds));
    return text;
}

} // namespace

BestRideStore::BestRideStore(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

std::string BestRideStore::fileName(int level, int bike) {
    return "level" + std::to_string(level) + "-bike" + std::to_string(bike) + ".ride";
}

std::filesystem::path BestRideStore::pathFor(int level, int bike) const { return folder() / fileName(level, bike); }

std::optional<RideMeta> BestRideStore::best(int level, int bike) const {
    const std::filesystem::path file = pathFor(level, bike);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    ReadRide read = RideFile::loadMeta(file);
    // A readable file under the wrong name counts as damaged too: level3-bike1.ride holding a ride
    // of level 4 is set aside, so its time does not stand for level 3.
    if (read.error.empty() && (read.ride.meta.level != level || read.ride.meta.bike != bike)) {
        read.error = file.string() + ": holds a ride of level " + std::to_string(read.ride.meta.level) + " bike " +
                     std::to_string(read.ride.meta.bike);
    }
    if (!read.error.empty()) {
        setAside(file, read.error);
        return std::nullopt;
    }
    return read.ride.meta;
}

std::filesystem::path BestRideStore::setAside(const std::filesystem::path& file, const std::string& why) {
    std::filesystem::path aside = file;
    aside += ".damaged";
    std::error_code ec;
    // Takes the first free name so that an earlier damaged copy is not overwritten: with .damaged
    // and .damaged-2 there, the file becomes .damaged-3.
    for (int n = 2; std::filesystem::exists(aside, ec); ++n) {
        aside = file;
        aside += ".damaged-" + std::to_string(n);
    }
    std::filesystem::rename(file, aside, ec);
    if (ec) {
        engine::Log::error("best ride ", file.string(), " is damaged (", why, ") and cannot be moved aside (", ec.message(),
                           "); it is not used");
        return {};
    }
    engine::Log::warn("best ride ", file.string(), " is damaged (", why, "); moved aside to ", aside.filename().string(),
                      "; the game goes on without it");
    return aside;
}

BestRideStore::Kept BestRideStore::keepIfFaster(const std::filesystem::path& file, const RideRecord& ride,
                                                std::string& message) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The comparison and the write below happen under one lock. Otherwise rides of 40 s and 41 s
    // could both see an old 45 s, and the slower could be written last.
    FolderLock lock(file.parent_path());
    if (!lock.held()) {
        message = "cannot lock " + file.parent_path().string() + " (" + (ec ? ec.message() : "no permission") + ")";
        return Kept::Failed;
    }
    engine::AtomicFile::removeLeftovers(file.parent_path()); // of a save killed halfway: the lock says none runs now
    if (std::filesystem::exists(file, ec)) {
        ReadRide old = RideFile::loadMeta(file);
        if (!old.error.empty()) {
            // A damaged old ride has no time to beat, so control falls through and the new one is
            // written.
            setAside(file, old.error);
        } else if (old.ride.meta.seconds <= ride.meta.seconds) {
            message = "kept the faster ride already there (" + secondsText(old.ride.meta.seconds) + ")";
            return Kept::OldWasFaster;
        }
    }
    if (!engine::AtomicFile::write(file, RideFile::toText(ride), message)) return Kept::Failed;
    message = "kept as " + file.string();
    return Kept::New;
}

std::filesystem::path BestRideStore::exportBest(int level, int bike, std::string& error) const {
    const std::optional<RideMeta> meta = best(level, bike);
    if (!meta) {
        error = "no best ride of level " + std::to_string(level) + " with bike " + std::to_string(bike) + " to export";
        return {};
    }
    // best() asked only for the meta; damage further into the file can first show here, on the
    // full load.
    ReadRide read = RideFile::load(pathFor(level, bike));
    if (!read.error.empty()) {
        setAside(pathFor(level, bike), read.error);
        error = read.error;
        return {};
    }
    std::error_code ec;
    std::filesystem::create_directories(exportFolder(), ec);
    const std::filesystem::path out = exportFolder() / fileName(level, bike);
    if (!engine::AtomicFile::write(out, RideFile::toText(read.ride), error)) return {};
    return out;
}
