#pragma once
// The SQLite file behind Prefs: one table of (key, value) rows. Internal to
// platform/prefs; every call reports failure through a PrefsStatus instead of
// throwing.
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsValue.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// What went wrong with the file, which decides what Prefs does next.
enum class PrefsStatus {
    Ok,
    Damaged,     // not a database, or one whose pages or rows are broken: set it aside and recover
    Unavailable, // the disk refuses (read-only, full, busy too long): keep values pending, retry later
};

struct PrefsRow {
    std::string key;
    PrefsValue value;
};

struct PrefsResult {
    PrefsStatus status = PrefsStatus::Ok;
    std::string error; // SQLite's message, empty when Ok
};

class PrefsDatabase {
public:
    /// Opens or creates the file, sets the journal and sync mode and checks its pages.
    static std::unique_ptr<PrefsDatabase> open(const std::filesystem::path& file, PrefsDurability durability,
                                               PrefsResult& result);
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    /// Reads every row; rows of a type Prefs does not store are skipped and named in `skipped`.
    PrefsResult loadAll(std::vector<PrefsRow>& rows, std::vector<std::string>& skipped);
    /// Writes the rows in one transaction (all or nothing).
    PrefsResult write(const std::vector<PrefsRow>& rows);
    /// True when another connection committed since the last call.
    bool changedElsewhere();
    /// True while `file` is still the file this connection opened (not renamed away or replaced).
    bool stillAt(const std::filesystem::path& file) const;

    /// Reads what can still be read from a damaged file, row by row, never writing to it. When its
    /// first page was unreadable and the rows came from a rebuilt copy, `rebuilt` says what was rebuilt.
    static std::vector<PrefsRow> salvage(const std::filesystem::path& file, std::string& rebuilt);

private:
    static std::vector<PrefsRow> salvageFrom(const std::string& name, int flags);
    explicit PrefsDatabase(sqlite3* db) : db_(db) {}
    PrefsResult exec(const char* sql, bool opening = true);
    // `opening`: during open and load an SQL error means a database of another shape (damage);
    // later it is only a failed write.
    PrefsResult fail(int code, bool opening = true) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::int64_t dataVersion_ = -1;
    std::uint64_t device_ = 0; // identity of the opened file
    std::uint64_t inode_ = 0;
};

} // namespace engine
