/*
 * Fills a temporary file and syncs it, then hands it to replace(), which renames it over the
 * target and syncs the folder. The order matters: a rename before the sync could put a name on
 * data that has not reached the disk. A failing step becomes a message through failure().
 */
#include "platform/device/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace engine {

namespace {

// The reason is taken from errno as it stands when this runs.
std::string failure(const std::filesystem::path& file, const char* step) {
    return file.string() + ": cannot " + step + " (" + std::strerror(errno) + ")";
}

// The system may accept only part of the text, so each round drops the written bytes and goes on
// with the rest. A signal means another try, and a result of 0 counts as failure, so the loop
// cannot spin. Empty text succeeds at once.
bool writeAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        text.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

bool syncFolder(const std::filesystem::path& folder) {
    // A bare name such as "save.txt" has an empty parent path, which stands for the current
    // folder.
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

} // namespace

bool AtomicFile::write(const std::filesystem::path& file, std::string_view text, std::string& error) {
    const std::filesystem::path folder = file.parent_path();
    // "a.json" gives ".tmp-a.json-XXXXXX"; mkostemp overwrites the six X's in place, so `pattern`
    // then holds the real name. Staying in the target's folder matters because a rename cannot
    // cross file systems.
    std::string pattern = (folder / (std::string(kTempPrefix) + file.filename().string() + "-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        error = failure(file, "make a temporary file beside it");
        return false;
    }
    const char* step = nullptr;
    if (!writeAll(fd, text)) {
        step = "write its temporary file";
    } else if (::fsync(fd) != 0) {
        step = "flush its temporary file to the disk";
    }
    // The descriptor is closed even after a failure, and the first failed step keeps its place in
    // the message.
    if (::close(fd) != 0 && !step) step = "close its temporary file";
    if (step) {
        error = failure(file, step);
        ::unlink(pattern.c_str());
        return false;
    }
    if (!replace(pattern, file, error)) {
        ::unlink(pattern.c_str());
        return false;
    }
    return true;
}

bool AtomicFile::replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        error = failure(to, "take the place of the old file");
        return false;
    }
    if (!syncFolder(to.parent_path())) {
        error = failure(to.parent_path(), "flush the folder to the disk");
        return false;
    }
    return true;
}

int AtomicFile::removeLeftovers(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // rfind from position 0 tests only the start of the name. A temporary file still being
        // written matches too, so do not run this during a write() to the same folder.
        if (name.rfind(kTempPrefix, 0) != 0 || !entry.is_regular_file(ec)) continue;
        if (std::filesystem::remove(entry.path(), ec)) ++removed;
    }
    return removed;
}

} // namespace engine
