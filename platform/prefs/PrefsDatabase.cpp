#include "platform/prefs/PrefsDatabase.h"

#include "platform/prefs/PrefsSchema.h"
#include "platform/prefs/RebuiltPrefsCopy.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <chrono>
#include <limits>
#include <map>
#include <thread>

namespace engine {
namespace {

// Long enough for another game process to finish its commit (a few ms with
// fsync); past this the write is kept pending instead of freezing the frame.
constexpr int kBusyTimeoutMs = 2000;

// When the end of a damaged table cannot be found, probe this many row ids
// past the last readable one before giving up.
constexpr std::int64_t kProbeSpan = 20000;

const char* kUpsert = "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// Setting the journal mode while another process opens the same new file can
// fail as busy without SQLite waiting on the busy handler; such set-up steps
// are tried again for as long as the busy timeout would have waited.
template <class Step> int retryWhileBusy(Step step) {
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    int rc = step();
    while (((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rc = step();
    }
    return rc;
}

// "file:/path%20with%20spaces?immutable=1": every byte outside the unreserved
// set is percent-encoded so no part of the path can read as a URI parameter.
std::string immutableUri(const std::filesystem::path& file) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xf];
        }
    }
    return uri + "?immutable=1";
}

bool isDamageCode(int code, bool opening) {
    switch (code & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
    case SQLITE_FORMAT:
        return true;
    case SQLITE_ERROR: // while opening: a database whose schema is not ours
        return opening;
    default:
        return false;
    }
}

const char* pragmasFor(PrefsDurability durability) {
    switch (durability) {
    case PrefsDurability::WalNormal: return "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;";
    case PrefsDurability::RollbackFull: return "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;";
    case PrefsDurability::WalFull: break;
    }
    return "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;";
}

// Reads one (key, value) row at columns `first`, `first + 1`; false when it holds
// something Prefs never writes (NULL, a blob, a real, an int outside 32 bits).
bool readRow(sqlite3_stmt* stmt, int first, PrefsRow& row) {
    if (sqlite3_column_type(stmt, first) != SQLITE_TEXT) return false;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first));
    row.key.assign(key, static_cast<size_t>(sqlite3_column_bytes(stmt, first)));
    switch (sqlite3_column_type(stmt, first + 1)) {
    case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(stmt, first + 1);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        row.value = static_cast<std::int32_t>(v);
        return true;
    }
    case SQLITE_TEXT: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, first + 1));
        row.value = std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, first + 1)));
        return true;
    }
    default:
        return false;
    }
}

void bindRow(sqlite3_stmt* stmt, const PrefsRow& row) {
    sqlite3_bind_text(stmt, 1, row.key.data(), static_cast<int>(row.key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int32_t>(&row.value)) {
        sqlite3_bind_int(stmt, 2, *i);
    } else {
        const auto& s = std::get<std::string>(row.value);
        sqlite3_bind_text(stmt, 2, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
}

struct ScanEnd {
    std::int64_t lastRowid = 0; // the last row id read
    bool readAny = false;
    bool clean = false;         // reached the end or the stop row without an error
};

// One pass over the table in row id order; stops at the first damaged page or
// at `stopAt` (exclusive, in the direction of the walk).
ScanEnd scan(sqlite3* db, const char* sql, std::map<std::string, PrefsValue>& out, std::int64_t stopAt,
             bool descending) {
    ScanEnd end;
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    PrefsRow row;
    while (rc == SQLITE_OK && (rc = retryWhileBusy([&] { return sqlite3_step(stmt); })) == SQLITE_ROW) {
        std::int64_t rowid = sqlite3_column_int64(stmt, 0);
        if (descending ? rowid <= stopAt : rowid >= stopAt) {
            rc = SQLITE_DONE;
            break;
        }
        end.lastRowid = rowid;
        end.readAny = true;
        if (readRow(stmt, 1, row)) out.emplace(row.key, row.value);
        rc = SQLITE_OK;
    }
    end.clean = rc == SQLITE_DONE;
    sqlite3_finalize(stmt);
    return end;
}

} // namespace

std::unique_ptr<PrefsDatabase> PrefsDatabase::open(const std::filesystem::path& file, PrefsDurability durability,
                                                   PrefsResult& result) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    std::unique_ptr<PrefsDatabase> db(new PrefsDatabase(raw));
    if (rc != SQLITE_OK) {
        result = db->fail(rc);
        return nullptr;
    }
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    sqlite3_extended_result_codes(raw, 1);
    result = db->exec(pragmasFor(durability));
    if (result.status == PrefsStatus::Ok) result = db->exec(kPrefsCreateTable);
    if (result.status != PrefsStatus::Ok) return nullptr;

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(raw, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = retryWhileBusy([&] { return sqlite3_step(check); });
    if (rc == SQLITE_ROW) {
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check, 0));
        if (verdict == nullptr || std::string(verdict) != "ok") {
            result = {PrefsStatus::Damaged, verdict ? verdict : "integrity check failed"};
        }
    } else {
        result = db->fail(rc);
    }
    sqlite3_finalize(check);
    if (result.status != PrefsStatus::Ok) return nullptr;

    rc = sqlite3_prepare_v3(raw, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &db->upsert_, nullptr);
    if (rc != SQLITE_OK) {
        result = db->fail(rc);
        return nullptr;
    }
    db->changedElsewhere(); // remember the version we start from
    struct stat opened {};
    if (::stat(file.c_str(), &opened) == 0) {
        db->device_ = opened.st_dev;
        db->inode_ = opened.st_ino;
    }
    return db;
}

PrefsDatabase::~PrefsDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_close_v2(db_);
}

PrefsResult PrefsDatabase::fail(int code, bool opening) const {
    std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    return {isDamageCode(code, opening) ? PrefsStatus::Damaged : PrefsStatus::Unavailable, message};
}

bool PrefsDatabase::stillAt(const std::filesystem::path& file) const {
    struct stat now {};
    return ::stat(file.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_;
}

PrefsResult PrefsDatabase::exec(const char* sql, bool opening) {
    int rc = retryWhileBusy([&] { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); });
    return rc == SQLITE_OK ? PrefsResult{} : fail(rc, opening);
}

PrefsResult PrefsDatabase::loadAll(std::vector<PrefsRow>& rows, std::vector<std::string>& skipped) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    PrefsRow row;
    while (rc == SQLITE_OK && (rc = retryWhileBusy([&] { return sqlite3_step(stmt); })) == SQLITE_ROW) {
        if (readRow(stmt, 0, row)) {
            rows.push_back(row);
        } else {
            const auto* key = sqlite3_column_text(stmt, 0);
            skipped.emplace_back(key ? reinterpret_cast<const char*>(key) : "(no key)");
        }
        rc = SQLITE_OK;
    }
    PrefsResult result = (rc == SQLITE_DONE || rc == SQLITE_OK) ? PrefsResult{} : fail(rc);
    sqlite3_finalize(stmt);
    return result;
}

PrefsResult PrefsDatabase::write(const std::vector<PrefsRow>& rows) {
    const bool batch = rows.size() > 1;
    if (batch) {
        PrefsResult begun = exec("BEGIN IMMEDIATE", false);
        if (begun.status != PrefsStatus::Ok) return begun;
    }
    for (const PrefsRow& row : rows) {
        bindRow(upsert_, row);
        int rc = sqlite3_step(upsert_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        if (rc != SQLITE_DONE) {
            PrefsResult failed = fail(rc, false);
            if (batch) exec("ROLLBACK", false);
            return failed;
        }
    }
    PrefsResult done = batch ? exec("COMMIT", false) : PrefsResult{};
    if (batch && done.status != PrefsStatus::Ok) exec("ROLLBACK", false);
    // Our own commit does not move data_version; only other connections do.
    return done;
}

bool PrefsDatabase::changedElsewhere() {
    sqlite3_stmt* stmt = nullptr;
    std::int64_t version = dataVersion_;
    if (sqlite3_prepare_v2(db_, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        version = sqlite3_column_int64(stmt, 0);
    }
    sqlite3_finalize(stmt);
    bool changed = dataVersion_ != -1 && version != dataVersion_;
    dataVersion_ = version;
    return changed;
}

std::vector<PrefsRow> PrefsDatabase::salvage(const std::filesystem::path& file, std::string& rebuilt) {
    rebuilt.clear();
    std::vector<PrefsRow> rows = salvageFrom(file.string(), SQLITE_OPEN_READONLY);
    // A write-ahead-log file in a folder we may not write to cannot be opened
    // the usual way (SQLite needs its -shm beside it); reading it as immutable
    // gets at everything already checkpointed into the main file.
    if (rows.empty()) rows = salvageFrom(immutableUri(file), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // Nothing readable at all usually means the first page is gone (the header
    // SQLite checks before anything else, or the schema): the rows behind it
    // are read from a copy whose first page is rebuilt.
    if (rows.empty()) {
        if (auto copy = RebuiltPrefsCopy::make(file)) {
            rows = salvageFrom(copy->file().string(), SQLITE_OPEN_READONLY);
            rebuilt = copy->what();
        }
    }
    return rows;
}

std::vector<PrefsRow> PrefsDatabase::salvageFrom(const std::string& name, int flags) {
    std::vector<PrefsRow> rows;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(name.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return rows;
    }
    // Lets SQLite read a file shorter than its header says (a truncated file)
    // instead of refusing it outright; the connection is read-only.
    sqlite3_exec(db, "PRAGMA writable_schema=ON", nullptr, nullptr, nullptr);
    constexpr auto top = std::numeric_limits<std::int64_t>::max();
    std::map<std::string, PrefsValue> found;
    // Front to back until a damaged page stops the walk, then back to front to
    // reach the rows behind it, then row id by row id through the gap between.
    ScanEnd front = scan(db, "SELECT rowid, key, value FROM prefs ORDER BY rowid", found, top, false);
    std::int64_t gapStart = front.readAny ? front.lastRowid : 0;
    std::int64_t gapEnd = gapStart;
    if (!front.clean) {
        ScanEnd back = scan(db, "SELECT rowid, key, value FROM prefs ORDER BY rowid DESC", found, gapStart, true);
        if (back.readAny) gapEnd = back.lastRowid;
        else if (!back.clean) gapEnd = gapStart + kProbeSpan;
    }

    sqlite3_stmt* probe = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE rowid = ?1", -1, &probe, nullptr) == SQLITE_OK) {
        PrefsRow row;
        for (std::int64_t id = gapStart + 1; id < gapEnd; ++id) {
            sqlite3_bind_int64(probe, 1, id);
            if (sqlite3_step(probe) == SQLITE_ROW && readRow(probe, 0, row)) found.emplace(row.key, row.value);
            sqlite3_reset(probe);
        }
    }
    sqlite3_finalize(probe);
    sqlite3_close_v2(db);
    for (auto& [key, value] : found) rows.push_back({key, value});
    return rows;
}

} // namespace engine
