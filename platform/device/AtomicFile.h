#pragma once
// Writes a whole file so that a kill or a power cut at any moment leaves either
// the old file or the new one, never a part of either: the text goes to a
// temporary file in the same folder, is flushed to the disk, renamed over the
// target, and the folder is flushed so the rename itself is durable.
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    /// The prefix of the temporary files write() leaves when it is killed halfway.
    static constexpr std::string_view kTempPrefix = ".tmp-";

    /// Replaces `file` with `text`; false with `error` set (naming the file and the step) when it failed,
    /// and then the old file is as it was.
    static bool write(const std::filesystem::path& file, std::string_view text, std::string& error);
    /// Moves `from` over `to` in one step and flushes their folder; false with `error` set.
    static bool replace(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);
    /// Removes the temporary files a killed write() left in `folder`; how many went.
    static int removeLeftovers(const std::filesystem::path& folder);
};

} // namespace engine
