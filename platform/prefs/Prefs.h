#pragma once
// The stored settings: string-keyed 32-bit ints and texts, kept in
// <data folder>/prefs.sqlite. Reads come from an in-memory copy; every write
// goes through to the database before it returns. All functions are
// thread-safe (the analytics continuation may use them from a worker thread).
//
// Failure rules (see README.md): a damaged file is kept beside the new one and
// every readable key is recovered; when the disk refuses writes the game keeps
// running on the in-memory copy and the unsaved writes stay pending until a
// later write or retryPending() gets them out.
#include "platform/prefs/PrefsBatch.h"
#include "platform/prefs/PrefsValue.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace engine {

/// How a write is made durable. Only WalFull survives a power cut; the other
/// two exist so the benchmark can show what that guarantee costs.
enum class PrefsDurability {
    WalFull,      // write-ahead log, fsync on every commit (the game's choice)
    WalNormal,    // write-ahead log, fsync only at checkpoints: kill -9 safe, power cut may lose writes
    RollbackFull, // rollback journal, fsync on every commit
};

class Prefs {
public:
    /// Opens (creating folder and file when missing) <dataDir>/prefs.sqlite and loads it; false when
    /// the game has to run on the in-memory copy for now (the reason is logged).
    static bool open(const std::filesystem::path& dataDir, PrefsDurability durability = PrefsDurability::WalFull);
    /// Tries to save what is pending, closes the file and forgets every value.
    static void close();

    /// The int stored under key, or defaultValue when absent or stored as text.
    static std::int32_t getInt(const std::string& key, std::int32_t defaultValue = 0);
    /// Stores an int; true once it is on disk, false when it is only pending.
    static bool setInt(const std::string& key, std::int32_t value);
    /// The text stored under key, or defaultValue when absent or stored as an int.
    static std::string getString(const std::string& key, const std::string& defaultValue = "");
    /// Stores a text; true once it is on disk, false when it is only pending.
    static bool setString(const std::string& key, const std::string& value);
    /// Stores every value of the batch in one transaction: true once all are on disk, false when
    /// all of them are pending (no value of a batch reaches the disk without the others).
    static bool write(const PrefsBatch& batch);
    /// True when the key holds a value of either type.
    static bool hasKey(const std::string& key);

    /// Writes the pending values again (reopening the file if needed); true when none is left.
    static bool retryPending();
    /// How many keys wait to be written.
    static std::size_t pendingCount();
    /// Takes in the values another process wrote since our last look (also done before every write).
    static void refresh();

    /// Every stored key with its value, sorted by key.
    static std::vector<std::pair<std::string, PrefsValue>> entries();
    /// The same as a JSON object (ints as numbers, texts as strings) for the state dump.
    static nlohmann::json dump();
    /// The database file in use, empty before open().
    static std::filesystem::path filePath();
};

} // namespace engine
