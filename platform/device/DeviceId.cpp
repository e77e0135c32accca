#include "platform/device/DeviceId.h"

#include "platform/core/Log.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <system_error>

namespace engine {
namespace {

constexpr size_t kIdLength = 32;
const char* kFileName = "device-id";

// Writes through a temporary file and a rename so a crash leaves either the
// old file or the whole new one, never half an id.
bool writeAtomically(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path temp = file.string() + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The rename itself lives in the folder: sync it too, or a power cut can bring the old name back.
    int dir = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

} // namespace

bool isDeviceId(const std::string& text) {
    if (text.size() != kIdLength) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string newDeviceId() {
    static const char* kHex = "0123456789abcdef";
    std::random_device source; // the kernel's random source, not a seeded game stream
    std::string id;
    while (id.size() < kIdLength) {
        unsigned int bits = source();
        for (int i = 0; i < 8 && id.size() < kIdLength; ++i, bits >>= 4) id += kHex[bits & 0xf];
    }
    return id;
}

std::filesystem::path deviceIdFile(const std::filesystem::path& dataDir) { return dataDir / kFileName; }

std::optional<std::string> readDeviceId(const std::filesystem::path& dataDir) {
    // A folder in the file's place would make the stream throw on its first read.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(deviceIdFile(dataDir), ec)) return std::nullopt;
    std::ifstream in(deviceIdFile(dataDir));
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    if (!isDeviceId(text)) return std::nullopt;
    return text;
}

bool writeDeviceId(const std::filesystem::path& dataDir, const std::string& id) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    return writeAtomically(deviceIdFile(dataDir), id + "\n");
}

std::string loadOrCreateDeviceId(const std::filesystem::path& dataDir, bool* saved) {
    if (saved) *saved = true;
    if (auto stored = readDeviceId(dataDir)) return *stored;
    std::filesystem::path file = deviceIdFile(dataDir);
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        Log::warn("device: ", file.string(), " does not hold a device id; making a new one");
    }
    std::string id = newDeviceId();
    if (!writeDeviceId(dataDir, id)) {
        if (saved) *saved = false;
        Log::error("device: cannot write ", file.string(), "; this run keeps its id in memory and saves it later");
    }
    return id;
}

} // namespace engine
