#pragma once
// Reads a recording's text (docs/recording.md). A file that breaks the format
// is refused whole with one message naming the file, the line and what was
// expected there: a replay that started from half a recording would only
// mislead.
#include "platform/record/Recording.h"

#include <filesystem>
#include <string>

namespace engine {

/// A recording, or why it could not be read.
struct ReadRecording {
    Recording recording;
    std::string error; // "FILE:LINE: expected ..., got '...'"; empty when good
};

class RecordingReader {
public:
    /// Reads recording text; `fileName` names it in the error.
    static ReadRecording parse(const std::string& text, const std::string& fileName);
    /// Reads a recording file; a file that cannot be opened is the error.
    static ReadRecording load(const std::filesystem::path& file);
};

} // namespace engine
