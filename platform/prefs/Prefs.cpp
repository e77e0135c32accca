#include "platform/prefs/Prefs.h"

#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/prefs/PrefsDatabase.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PrefsState {
    std::mutex mutex;
    bool opened = false;
    fs::path dataDir;
    fs::path file;
    PrefsDurability durability = PrefsDurability::WalFull;
    std::unique_ptr<PrefsDatabase> db;
    std::unordered_map<std::string, PrefsValue> cache;
    std::map<std::string, PrefsValue> pending; // newer than the file; always also in cache
    bool outageLogged = false;
    bool unopenedWriteLogged = false;
};

PrefsState& state() {
    static PrefsState s;
    return s;
}

void reportOutage(PrefsState& s, const std::string& reason) {
    if (s.outageLogged) return;
    s.outageLogged = true;
    Log::error("prefs: cannot save to ", s.file.string(), " (", reason,
               "); the game goes on with the values in memory and retries saving later");
}

// Replaces the in-memory copy by the file's rows; pending values stay on top.
void takeRows(PrefsState& s, const std::vector<PrefsRow>& rows) {
    s.cache.clear();
    for (const PrefsRow& row : rows) s.cache[row.key] = row.value;
    for (const auto& [key, value] : s.pending) s.cache[key] = value;
}

// prefs.sqlite -> prefs.sqlite.damaged-20270105-100000 (then -2, -3... if taken).
fs::path asideName(const fs::path& file) {
    std::string base = file.string() + ".damaged-" + Clock::realFileStamp();
    fs::path candidate = base;
    std::error_code ec;
    for (int n = 2; fs::exists(candidate, ec) || fs::exists(candidate.string() + "-wal", ec); ++n) {
        candidate = base + "-" + std::to_string(n);
    }
    return candidate;
}

bool moveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) return false;
    // The journal files belong to the damaged file and still hold its latest
    // commits; they move with it under the names SQLite looks for.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        fs::path side = file.string() + suffix;
        std::error_code sideEc;
        if (fs::exists(side, sideEc)) fs::rename(side, aside.string() + suffix, sideEc);
    }
    return true;
}

bool connect(PrefsState& s, bool afterRecovery = false);

// Sets the damaged file aside, takes in every row it still gives, and starts a
// new file that will receive them with the next flush.
bool recoverDamaged(PrefsState& s, const std::string& reason) {
    s.db.reset();
    fs::path aside = asideName(s.file);
    bool moved = moveAside(s.file, aside);
    const fs::path& source = moved ? aside : s.file;
    if (moved) {
        Log::error("prefs: ", s.file.string(), " is damaged (", reason, "); kept it as ", aside.string(),
                   " and started a new file");
    } else if (!s.outageLogged) {
        Log::error("prefs: ", s.file.string(), " is damaged (", reason,
                   ") and cannot be renamed; reading what it still holds and keeping values in memory");
    }
    std::string rebuilt;
    std::vector<PrefsRow> rows = PrefsDatabase::salvage(source, rebuilt);
    for (const PrefsRow& row : rows) {
        if (!s.pending.count(row.key)) s.cache[row.key] = row.value;
    }
    Log::warn("prefs: recovered ", rows.size(), " keys from ", source.string(),
              rebuilt.empty() ? "" : " (its first page was unreadable: read a copy with the " + rebuilt + ")");
    // Everything known now goes into the new file.
    for (const auto& [key, value] : s.cache) s.pending[key] = value;
    if (!moved) {
        reportOutage(s, "damaged file could not be set aside");
        return false;
    }
    return connect(s, true);
}

// A file we may not write to (read-only disk or file) still has the player's
// values: serve them from memory until the file can be opened for writing.
void readWithoutWriting(PrefsState& s) {
    std::error_code ec;
    if (!fs::exists(s.file, ec)) return;
    std::string rebuilt;
    for (const PrefsRow& row : PrefsDatabase::salvage(s.file, rebuilt)) {
        if (!s.pending.count(row.key)) s.cache[row.key] = row.value;
    }
    if (!rebuilt.empty()) {
        Log::warn("prefs: the first page of ", s.file.string(), " is unreadable; serving its keys from a copy with the ",
                  rebuilt);
    }
}

// Opens the file and loads it into the in-memory copy.
bool connect(PrefsState& s, bool afterRecovery) {
    std::error_code ec;
    fs::create_directories(s.dataDir, ec);
    if (ec) {
        reportOutage(s, "cannot create the data folder " + s.dataDir.string() + ": " + ec.message());
        return false;
    }
    PrefsResult result;
    s.db = PrefsDatabase::open(s.file, s.durability, result);
    std::vector<PrefsRow> rows;
    std::vector<std::string> skipped;
    if (s.db) result = s.db->loadAll(rows, skipped);
    if (result.status == PrefsStatus::Damaged && !afterRecovery) return recoverDamaged(s, result.error);
    if (result.status != PrefsStatus::Ok) {
        s.db.reset();
        reportOutage(s, result.error);
        readWithoutWriting(s);
        return false;
    }
    for (const std::string& key : skipped) {
        Log::warn("prefs: ", s.file.string(), ": key \"", key, "\" holds a value of an unknown type; ignored");
    }
    takeRows(s, rows);
    return true;
}

// Another game process that found the file damaged has set it aside and made
// a new one; writing on through the old connection would go into the file
// kept aside.
void reconnectIfReplaced(PrefsState& s) {
    if (!s.db || s.db->stillAt(s.file)) return;
    Log::warn("prefs: ", s.file.string(), " was replaced by another process; reopening it");
    s.db.reset();
    connect(s);
}

void reloadIfChanged(PrefsState& s) {
    if (!s.db || !s.db->changedElsewhere()) return;
    std::vector<PrefsRow> rows;
    std::vector<std::string> skipped;
    if (s.db->loadAll(rows, skipped).status == PrefsStatus::Ok) takeRows(s, rows);
}

// Writes every pending value; true when nothing is left pending.
bool flush(PrefsState& s, bool retried = false) {
    if (s.pending.empty()) return true;
    if (!s.opened) return false;
    reconnectIfReplaced(s);
    if (!s.db && !connect(s)) return false;
    reloadIfChanged(s);
    std::vector<PrefsRow> rows;
    rows.reserve(s.pending.size());
    for (const auto& [key, value] : s.pending) rows.push_back({key, value});
    PrefsResult result = s.db->write(rows);
    if (result.status == PrefsStatus::Ok) {
        if (s.outageLogged) Log::info("prefs: saved ", rows.size(), " pending values to ", s.file.string());
        s.outageLogged = false;
        s.pending.clear();
        return true;
    }
    if (result.status == PrefsStatus::Damaged && !retried) {
        return recoverDamaged(s, result.error) && flush(s, true);
    }
    reportOutage(s, result.error);
    return false;
}

// The values join the pending ones and go out together with them in one
// transaction; until it commits they are served from memory and counted as pending.
bool store(const std::vector<std::pair<std::string, PrefsValue>>& values) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    if (values.empty()) return flush(s);
    if (!s.opened && !s.unopenedWriteLogged) {
        s.unopenedWriteLogged = true;
        Log::warn("prefs: \"", values.front().first,
                  "\" written before the stored settings were opened; kept in memory until then");
    }
    for (const auto& [key, value] : values) {
        s.cache[key] = value;
        s.pending[key] = value;
    }
    return flush(s);
}

const PrefsValue* find(PrefsState& s, const std::string& key) {
    auto it = s.cache.find(key);
    return it == s.cache.end() ? nullptr : &it->second;
}

// The state dump is JSON, which holds only UTF-8: a text from a foreign or
// damaged file may not be. Bad bytes show as U+FFFD there; the stored value is untouched.
std::string utf8ForDump(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xe ? 3 : (lead >> 3) == 0x1e ? 4 : 0;
        bool valid = length > 0 && i + length <= text.size();
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1f : length == 3 ? lead & 0x0f : lead & 0x07;
        for (size_t k = 1; valid && k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && code >= kSmallest[length] && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return out;
}

} // namespace

bool Prefs::open(const fs::path& dataDir, PrefsDurability durability) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    s.db.reset();
    s.opened = true;
    s.dataDir = dataDir;
    s.file = dataDir / "prefs.sqlite";
    s.durability = durability;
    s.outageLogged = false;
    // Values written before open() are newer than the file: connect keeps them on top.
    if (!connect(s)) return false;
    return flush(s);
}

void Prefs::close() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    if (!flush(s)) {
        std::string keys;
        for (const auto& entry : s.pending) keys += (keys.empty() ? "" : ", ") + entry.first;
        Log::error("prefs: closing with ", s.pending.size(), " values not saved to ", s.file.string(), ": ", keys);
    }
    s.db.reset();
    s.cache.clear();
    s.pending.clear();
    s.opened = false;
    s.outageLogged = false;
    s.unopenedWriteLogged = false;
    s.file.clear();
    s.dataDir.clear();
}

std::int32_t Prefs::getInt(const std::string& key, std::int32_t defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    const PrefsValue* v = find(s, key);
    const auto* i = v ? std::get_if<std::int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

bool Prefs::setInt(const std::string& key, std::int32_t value) { return store({{key, value}}); }

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    const PrefsValue* v = find(s, key);
    const auto* text = v ? std::get_if<std::string>(v) : nullptr;
    return text ? *text : defaultValue;
}

bool Prefs::setString(const std::string& key, const std::string& value) { return store({{key, value}}); }

bool Prefs::write(const PrefsBatch& batch) { return store(batch.values()); }

bool Prefs::hasKey(const std::string& key) {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return find(s, key) != nullptr;
}

bool Prefs::retryPending() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    reconnectIfReplaced(s);
    reloadIfChanged(s);
    return flush(s);
}

std::size_t Prefs::pendingCount() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.pending.size();
}

void Prefs::refresh() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    reconnectIfReplaced(s);
    reloadIfChanged(s);
}

std::vector<std::pair<std::string, PrefsValue>> Prefs::entries() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::pair<std::string, PrefsValue>> out(s.cache.begin(), s.cache.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

nlohmann::json Prefs::dump() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : entries()) {
        nlohmann::json& slot = out[utf8ForDump(key)];
        if (const auto* i = std::get_if<std::int32_t>(&value)) slot = *i;
        else slot = utf8ForDump(std::get<std::string>(value));
    }
    return out;
}

fs::path Prefs::filePath() {
    PrefsState& s = state();
    std::lock_guard lock(s.mutex);
    return s.file;
}

} // namespace engine
