#pragma once
// Writes a recording as text (docs/recording.md): the start at open(), events
// and poses as the run makes them, the end line at finish(). Lines reach the
// file at every flush(), so a run that dies leaves the frames up to its last
// flush for whoever looks into why (the reader refuses it: it has no end).
#include "platform/record/Recording.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace engine {

class RecordingWriter {
public:
    RecordingWriter() = default;
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    /// Creates `file` and writes the start; false with `error` set when the file cannot be written.
    bool open(const std::filesystem::path& file, const RecordingStart& start, std::string& error);
    bool isOpen() const { return file_ != nullptr; }
    /// Adds one event (frames never go back).
    void add(const RecordedEvent& event);
    /// Adds one pose sample.
    void add(const PoseSample& pose);
    /// Hands what was added to the file.
    void flush();
    /// Writes the end line and closes; false with `error` set when a write failed on the way.
    bool finish(int64_t lastFrame, std::string& error);

    /// The whole recording as text (tests, tools).
    static std::string toText(const Recording& recording);
    /// The start lines, up to and including "frames".
    static std::string startText(const RecordingStart& start);
    /// One event's line, with its newline.
    static std::string eventLine(const RecordedEvent& event);
    /// One pose sample's line, with its newline.
    static std::string poseLine(const PoseSample& pose);

private:
    void write(const std::string& text);

    std::FILE* file_ = nullptr;
    std::filesystem::path path_;
    bool failed_ = false;
};

} // namespace engine
