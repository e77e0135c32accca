#pragma once
// Reads and writes a kept ride (RideRecord) as text: a few lines of what the ride
// achieved, then its recording in the recording format (docs/ride-files.md). A file
// that breaks the format, is too big, or whose lines disagree with its recording is
// refused whole with one message naming the file, the line and the reason.
#include "game/replay/RideRecord.h"

#include <cstddef>
#include <filesystem>
#include <string>

/// A ride, or why it could not be read.
struct ReadRide {
    RideRecord ride;
    std::string error; // "FILE:LINE: ..." or "FILE: ..."; empty when good
};

class RideFile {
public:
    /// The version write() writes and the only one read() reads.
    static constexpr int kFormatVersion = 1;
    /// The first word of the first line.
    static constexpr const char* kMagic = "flipline-ride";
    /// A larger file is refused before it is read: two minutes of poses stay far below it.
    static constexpr std::uintmax_t kMaxBytes = 64u << 20;

    /// The whole ride as text.
    static std::string toText(const RideRecord& ride);
    /// Reads ride text; `fileName` names it in messages.
    static ReadRide parse(const std::string& text, const std::string& fileName);
    /// Reads a ride file (at most kMaxBytes).
    static ReadRide load(const std::filesystem::path& file);
    /// Reads only the lines before the recording (fast: a best time without its poses).
    static ReadRide loadMeta(const std::filesystem::path& file);
    /// True when `text` starts as a ride file does (else it may be a bare recording).
    static bool looksLikeRide(const std::string& text);
};
