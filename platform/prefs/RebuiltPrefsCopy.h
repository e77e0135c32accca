#pragma once
// A readable copy of a prefs file whose first page cannot be read (a damaged
// header, or the whole page gone). Internal to platform/prefs.
//
// Page 1 holds only the 100-byte file header and the schema table; the rows
// live on page 2 onwards. The header is rebuilt from what every file of ours
// has (magic, format bytes, UTF-8, no reserved space) and a page size inferred
// from the file's layout. When the schema cannot be read either, page 1 is
// replaced by the first page of a new file with our one table, whose root is
// page 2 in every file this game creates. The copy lives in a temporary folder
// (with the damaged file's write-ahead log beside it, so its commits count),
// and is removed with the object; the damaged file is never written.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class RebuiltPrefsCopy {
public:
    /// A copy whose table SQLite can read, or empty when no page size makes sense of the file.
    static std::optional<RebuiltPrefsCopy> make(const std::filesystem::path& damaged);
    ~RebuiltPrefsCopy();
    RebuiltPrefsCopy(RebuiltPrefsCopy&& other) noexcept;
    RebuiltPrefsCopy(const RebuiltPrefsCopy&) = delete;
    RebuiltPrefsCopy& operator=(const RebuiltPrefsCopy&) = delete;
    RebuiltPrefsCopy& operator=(RebuiltPrefsCopy&&) = delete;

    /// The rebuilt database file.
    const std::filesystem::path& file() const { return file_; }
    /// What was rebuilt, for the log ("header rebuilt, page size 4096").
    const std::string& what() const { return what_; }

private:
    RebuiltPrefsCopy(std::filesystem::path folder, std::filesystem::path file, std::string what)
        : folder_(std::move(folder)), file_(std::move(file)), what_(std::move(what)) {}

    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::string what_;
};

} // namespace engine
