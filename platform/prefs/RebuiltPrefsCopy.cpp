#include "platform/prefs/RebuiltPrefsCopy.h"

#include "platform/prefs/PrefsSchema.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kHeaderBytes = 100;
constexpr std::uint32_t kSmallestPage = 512;   // bytes
constexpr std::uint32_t kLargestPage = 65536;  // bytes
constexpr std::uintmax_t kLargestFile = 256u << 20; // bytes; a settings file is far smaller
constexpr std::uint32_t kWalMagicLittle = 0x377f0682;
constexpr std::uint32_t kWalMagicBig = 0x377f0683;
constexpr char kMagic[] = "SQLite format 3"; // and its NUL: 16 bytes

std::uint32_t get32(const std::string& bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

void put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
}

bool legalPageSize(std::uint32_t size) {
    return size >= kSmallestPage && size <= kLargestPage && (size & (size - 1)) == 0;
}

std::string readBytes(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kLargestFile) return {};
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

// The sizes worth trying, most likely first: what the damaged header still says,
// what the write-ahead log says, SQLite's default (every file of ours), the rest.
std::vector<std::uint32_t> pageSizeCandidates(const std::string& file, const std::string& wal) {
    std::vector<std::uint32_t> sizes;
    auto add = [&](std::uint32_t size) {
        if (!legalPageSize(size)) return;
        for (std::uint32_t known : sizes) {
            if (known == size) return;
        }
        sizes.push_back(size);
    };
    std::uint32_t stored = (static_cast<unsigned char>(file[16]) << 8) | static_cast<unsigned char>(file[17]);
    add(stored == 1 ? kLargestPage : stored);
    if (wal.size() >= 32 && (get32(wal, 0) == kWalMagicLittle || get32(wal, 0) == kWalMagicBig)) add(get32(wal, 8));
    for (std::uint32_t size : {4096u, 1024u, 2048u, 8192u, 16384u, 32768u, 65536u, 512u}) add(size);
    return sizes;
}

// Page 2 starts with a b-tree page type (interior/leaf, index/table) in a file
// of this page size; other sizes land in the middle of a page.
bool pageTwoLooksLikeABTree(const std::string& file, std::uint32_t pageSize) {
    if (file.size() < 2u * pageSize) return false;
    const auto type = static_cast<unsigned char>(file[pageSize]);
    return type == 0x02 || type == 0x05 || type == 0x0a || type == 0x0d;
}

// The 100-byte header of a file of ours with this page size (format 4, UTF-8,
// no reserved bytes, no free-page list: the copy is only read).
void writeHeader(std::string& image, std::uint32_t pageSize, bool wal) {
    std::string header(kHeaderBytes, '\0');
    std::copy(std::begin(kMagic), std::end(kMagic), header.begin());
    header[16] = static_cast<char>(pageSize == kLargestPage ? 0 : (pageSize >> 8) & 0xff);
    header[17] = static_cast<char>(pageSize == kLargestPage ? 1 : pageSize & 0xff);
    header[18] = header[19] = static_cast<char>(wal ? 2 : 1); // file format: 2 = write-ahead log
    header[20] = 0;                                          // reserved bytes at the end of each page
    header[21] = 64;                                         // payload fractions, fixed by the format
    header[22] = 32;
    header[23] = 32;
    put32(header, 24, 1);                                                    // change counter
    put32(header, 28, static_cast<std::uint32_t>(image.size() / pageSize)); // pages in the file
    put32(header, 40, 1);                                                    // schema cookie
    put32(header, 44, 4);                                                    // schema format
    put32(header, 56, 1);                                                    // text encoding: UTF-8
    put32(header, 92, 1);                                                    // page count valid for counter 1
    put32(header, 96, SQLITE_VERSION_NUMBER);
    image.replace(0, kHeaderBytes, header);
}

// The first page of a new file holding our one table: its schema says the
// table's root is page 2, as in every file the game creates.
std::string newFirstPage(const fs::path& folder, std::uint32_t pageSize) {
    fs::path file = folder / "schema.sqlite";
    sqlite3* db = nullptr;
    std::string sql = "PRAGMA page_size=" + std::to_string(pageSize) + "; PRAGMA journal_mode=DELETE; " +
                      kPrefsCreateTable + ";";
    bool made = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
                sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    std::string bytes = made ? readBytes(file) : std::string();
    std::error_code ec;
    fs::remove(file, ec);
    return bytes.size() >= pageSize ? bytes.substr(0, pageSize) : std::string();
}

// True when SQLite finds our table in the copy and can start walking it.
bool tableReadable(const fs::path& file) {
    sqlite3* db = nullptr;
    bool readable = false;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT rowid, key, value FROM prefs ORDER BY rowid LIMIT 1", -1, &stmt, nullptr) ==
            SQLITE_OK) {
            int rc = sqlite3_step(stmt);
            readable = rc == SQLITE_ROW || rc == SQLITE_DONE;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close_v2(db);
    return readable;
}

// Writes the image (and the log beside it) as the copy; a stale shared-memory
// index from an earlier try must not describe the new log.
bool writeCopy(const fs::path& file, const std::string& image, const std::string& wal) {
    std::error_code ec;
    fs::remove(file.string() + "-shm", ec);
    fs::remove(file.string() + "-wal", ec);
    return writeBytes(file, image) && (wal.empty() || writeBytes(file.string() + "-wal", wal));
}

fs::path makeFolder() {
    std::string pattern = (fs::temp_directory_path() / "flipline-prefs-rebuild-XXXXXX").string();
    return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
}

} // namespace

std::optional<RebuiltPrefsCopy> RebuiltPrefsCopy::make(const fs::path& damaged) {
    const std::string bytes = readBytes(damaged);
    if (bytes.size() < 2u * kSmallestPage) return std::nullopt;
    const std::string wal = readBytes(damaged.string() + "-wal");
    fs::path folder = makeFolder();
    if (folder.empty()) return std::nullopt;
    RebuiltPrefsCopy copy(folder, folder / "prefs.sqlite", "");
    for (std::uint32_t pageSize : pageSizeCandidates(bytes, wal)) {
        if (!pageTwoLooksLikeABTree(bytes, pageSize)) continue;
        std::string image = bytes;
        writeHeader(image, pageSize, !wal.empty());
        if (!writeCopy(copy.file_, image, wal)) return std::nullopt;
        if (tableReadable(copy.file_)) {
            copy.what_ = "header rebuilt, page size " + std::to_string(pageSize);
            return copy;
        }
        std::string firstPage = newFirstPage(folder, pageSize);
        if (firstPage.empty()) continue;
        image.replace(0, pageSize, firstPage);
        writeHeader(image, pageSize, !wal.empty());
        if (!writeCopy(copy.file_, image, wal)) return std::nullopt;
        if (tableReadable(copy.file_)) {
            copy.what_ = "header and schema page rebuilt, page size " + std::to_string(pageSize);
            return copy;
        }
    }
    return std::nullopt;
}

RebuiltPrefsCopy::RebuiltPrefsCopy(RebuiltPrefsCopy&& other) noexcept
    : folder_(std::move(other.folder_)), file_(std::move(other.file_)), what_(std::move(other.what_)) {
    other.folder_.clear();
}

RebuiltPrefsCopy::~RebuiltPrefsCopy() {
    if (folder_.empty()) return;
    std::error_code ec;
    fs::remove_all(folder_, ec);
}

} // namespace engine
