/*
 * Turns a ride into text and back, with checks on the way in. Reading goes in two stages:
 * readHead() feeds lines to a MetaReader until it meets the 'recording' line, then the rest goes
 * to the recording's own parser, and disagreement() compares the two halves. The first failure
 * ends the reading, and the caller gets a message in place of a ride. loadMeta() stops after the
 * first stage and looks at the file's tail instead of parsing the recording.
 */
#include "game/replay/RideFile.h"

#include "game/state/SceneIndex.h"
#include "platform/record/RecordingReader.h"
#include "platform/record/RecordingWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

constexpr const char* kRecordingLine = "recording";
constexpr size_t kQuoteLimit = 60; // characters of a bad line quoted back

std::string quote(std::string_view text) {
    if (text.size() <= kQuoteLimit) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kQuoteLimit)) + "...' (" + std::to_string(text.size()) + " characters)";
}

// Splits at runs of spaces, so 'level   7' gives 'level' and '7'; a tab stays part of its word.
// The views point into the text behind `line` and last no longer than it does.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        const size_t start = line.find_first_not_of(' ');
        if (start == std::string_view::npos) break;
        line.remove_prefix(start);
        const size_t end = line.find(' ');
        out.push_back(line.substr(0, end));
        line.remove_prefix(end == std::string_view::npos ? line.size() : end);
    }
    return out;
}

// The whole word must be the number: from_chars stops at the first character it cannot use, so
// '12x' leaves `end` short of the word's end and gives nothing. A leading '+' and a value too big
// for the type give nothing too, and the locale plays no part.
template <class Number> std::optional<Number> number(std::string_view w) {
    Number value{};
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
    if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
    return value;
}

// Nine significant digits are enough for a float to read back as the same float: 12.3f is written
// as 12.3000002.
std::string secondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(seconds));
    return text;
}

bool isHash(std::string_view w) {
    if (w.size() != 16) return false;
    for (char c : w) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// The meta lines, read one at a time; the first failure keeps its message.
class MetaReader {
public:
    MetaReader(std::string fileName) : fileName_(std::move(fileName)) {}

    /// One line (number `lineNo`); false once the reading failed.
    bool line(std::string_view text, int lineNo);
    /// After the last meta line: every required line was there.
    bool complete(int lineNo);
    const std::string& error() const { return error_; }
    RideMeta& meta() { return meta_; }

private:
    bool fail(int lineNo, const std::string& expected, std::string_view got) {
        error_ = fileName_ + ":" + std::to_string(lineNo) + ": expected " + expected + ", got " + quote(got);
        return false;
    }
    // The range test is a negated 'inside' so that NaN, which from_chars can read into a float,
    // fails it: both comparisons are false for NaN. `into` keeps its old value on a refusal.
    template <class Number> bool read(std::string_view w, Number& into, Number min, Number max) {
        const auto value = number<Number>(w);
        if (!value || !(*value >= min && *value <= max)) return false;
        into = *value;
        return true;
    }

    std::string fileName_;
    RideMeta meta_;
    std::string error_;
    bool sawMagic_ = false;
    unsigned seen_ = 0; // a bit per required line
};

// One bit per line that must come exactly once; line() sets them in seen_ and complete() looks for
// the gaps. 'checkpoint' has no bit because a ride may have none or several. A new required line
// needs its own power of two here and a row in complete()'s table.
enum Required : unsigned { kLevel = 1, kBike = 2, kTime = 4, kFlips = 8, kStars = 16, kHash = 32, kFrames = 64 };

bool MetaReader::line(std::string_view text, int lineNo) {
    // Blank lines and '#' lines are passed over before the magic test too, so the magic line need
    // only be the first line with content.
    if (text.empty() || text.front() == '#') return true;
    const std::vector<std::string_view> w = words(text);
    if (w.empty()) return true;
    // The version is settled before other keys are looked at, so a ride of another version is
    // refused for that and not for some line unknown here.
    if (!sawMagic_) {
        if (w.size() != 2 || w[0] != RideFile::kMagic) return fail(lineNo, std::string("'") + RideFile::kMagic + " 1'", text);
        const auto version = number<int>(w[1]);
        if (!version || *version != RideFile::kFormatVersion) {
            return fail(lineNo, "format version " + std::to_string(RideFile::kFormatVersion) + " (this ride is of another version)",
                        text);
        }
        sawMagic_ = true;
        return true;
    }
    const std::string_view key = w[0];
    bool good = false;
    unsigned bit = 0;
    if (key == "level") {
        bit = kLevel;
        good = w.size() == 2 && read<int>(w[1], meta_.level, 1, 100000);
        if (!good) return fail(lineNo, "'level N' (a level number from 1)", text);
    } else if (key == "bike") {
        bit = kBike;
        good = w.size() == 2 && read<int>(w[1], meta_.bike, 0, 1000);
        if (!good) return fail(lineNo, "'bike N' (a bike index from 0)", text);
    } else if (key == "time") {
        bit = kTime;
        good = w.size() == 2 && read<float>(w[1], meta_.seconds, 0.0f, 1e7f);
        if (!good) return fail(lineNo, "'time SECONDS' (0 or more)", text);
    } else if (key == "flips") {
        good = w.size() == 3 && read<int>(w[1], meta_.frontFlips, 0, 1 << 20) && read<int>(w[2], meta_.backFlips, 0, 1 << 20);
        bit = kFlips;
        if (!good) return fail(lineNo, "'flips FRONT BACK' (whole numbers)", text);
    } else if (key == "stars") {
        bit = kStars;
        good = w.size() == 2 && read<int>(w[1], meta_.stars, 0, 3);
        if (!good) return fail(lineNo, "'stars N' (0 to 3)", text);
    } else if (key == "hash") {
        bit = kHash;
        good = w.size() == 2 && isHash(w[1]);
        if (!good) return fail(lineNo, "'hash HEX' (16 lower-case hex digits)", text);
        meta_.hash = std::string(w[1]);
    } else if (key == "frames") {
        const int64_t most = int64_t(1) << 40;
        // The three reads come first, as the comparisons use the values they store. '0 12 900'
        // passes, as does '0 0 900' for a timer that did not start; '5 5 900' fails because a
        // timer that ran must start after the start frame, though it may equal the finish.
        good = w.size() == 4 && read<int64_t>(w[1], meta_.startFrame, 0, most) &&
               read<int64_t>(w[2], meta_.timerStartFrame, 0, most) && read<int64_t>(w[3], meta_.finishFrame, 1, most) &&
               meta_.startFrame < meta_.finishFrame &&
               (meta_.timerStartFrame == 0 || (meta_.timerStartFrame > meta_.startFrame && meta_.timerStartFrame <= meta_.finishFrame));
        bit = kFrames;
        if (!good) return fail(lineNo, "'frames START TIMER FINISH' (START before FINISH, TIMER 0 or between them)", text);
    } else if (key == "checkpoint") {
        // Returns before the once-only test below, so checkpoints can repeat; they are kept in
        // file order.
        RideSplit split;
        good = w.size() == 3 && read<int64_t>(w[1], split.frame, 1, int64_t(1) << 40) && read<float>(w[2], split.seconds, 0.0f, 1e7f);
        if (!good) return fail(lineNo, "'checkpoint FRAME SECONDS'", text);
        meta_.checkpoints.push_back(split);
        return true;
    } else {
        return fail(lineNo, "level, bike, time, flips, stars, hash, frames, checkpoint or recording", text);
    }
    // A repeated line has already overwritten its value in meta_ by now, but the failure makes
    // readHead() return without copying the meta.
    if (seen_ & bit) return fail(lineNo, "each line once (this one came before)", text);
    seen_ |= bit;
    return true;
}

bool MetaReader::complete(int lineNo) {
    if (!sawMagic_) return fail(lineNo, std::string("'") + RideFile::kMagic + " 1' first", "the end of the file");
    const std::pair<unsigned, const char*> required[] = {{kLevel, "level"}, {kBike, "bike"},   {kTime, "time"},
                                                          {kFlips, "flips"}, {kStars, "stars"}, {kHash, "hash"},
                                                          {kFrames, "frames"}};
    for (const auto& [bit, name] : required) {
        if (!(seen_ & bit)) return fail(lineNo, std::string("a '") + name + "' line before 'recording'", "recording");
    }
    return true;
}

// The lines as far as "recording": the meta, and where the recording starts (npos: no such line).
struct Head {
    RideMeta meta;
    std::string error;
    size_t recordingAt = std::string::npos; // offset of the line after "recording"
    int linesBefore = 0;                    // lines up to and including "recording"
};

// `whole`: `text` is the whole file, so a last line with no line end is where the file was cut.
Head readHead(std::string_view text, const std::string& fileName, bool whole) {
    Head head;
    MetaReader reader(fileName);
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        // Lets files with CR LF line ends read like those with LF; otherwise the 'recording'
        // comparison would fail on the trailing CR.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        ++lineNo;
        pos = end + 1;
        if (line == kRecordingLine) {
            if (!reader.complete(lineNo)) head.error = reader.error();
            head.meta = reader.meta();
            // When 'recording' is the last line and has no line end, `pos` is one past the text's
            // size. parse() appends from this offset, and std::string::append throws for an offset
            // beyond the size.
            head.recordingAt = std::min(pos, text.size());
            head.linesBefore = lineNo;
            return head;
        }
        if (!reader.line(line, lineNo)) {
            head.error = reader.error();
            // A file cut off at 'tim' would otherwise be reported as having an unknown key. With
            // only the front of a file in hand (`whole` false), the buffer may have cut the last
            // line, so the reader's own message stands.
            if (whole && end == text.size() && lineNo > 1) { // a first line that is not ours is no ride at all
                head.error = fileName + ":" + std::to_string(lineNo) + ": the file ends inside this line (cut short)";
            }
            return head;
        }
    }
    head.error = fileName + ":" + std::to_string(lineNo + 1) + ": expected a 'recording' line, got the end of the file (cut short?)";
    return head;
}

const std::string* flagValue(const engine::Recording& r, const char* flag) {
    for (const auto& [name, value] : r.start.flags) {
        if (name == flag) return &value;
    }
    return nullptr;
}

// The lines before the recording must tell of the recording that follows them.
std::string disagreement(const RideRecord& ride) {
    const engine::Recording& r = ride.recording;
    const RideMeta& m = ride.meta;
    if (r.start.scene != SceneIndex::Gameplay) return "its recording starts in scene " + std::to_string(r.start.scene) + ", not the ride";
    const std::string* level = flagValue(r, "--level");
    if (!level || *level != std::to_string(m.level)) {
        return "it says level " + std::to_string(m.level) + " but its recording starts " + (level ? "level " + *level : "no level");
    }
    const std::string* bike = flagValue(r, "--bike");
    if (!bike || *bike != std::to_string(m.bike)) {
        return "it says bike " + std::to_string(m.bike) + " but its recording rides " + (bike ? "bike " + *bike : "no bike");
    }
    if (flagValue(r, "--gallery")) return "its recording rides the prop gallery, not a level";
    // The finish may be the recording's last frame but not a later one, which the recorded ride
    // does not reach.
    if (m.finishFrame > r.lastFrame) {
        return "its finish (frame " + std::to_string(m.finishFrame) + ") is after its recording ends (frame " +
               std::to_string(r.lastFrame) + ")";
    }
    return {};
}

} // namespace

// line() takes the required lines in any order, but the magic line must stay first and 'recording'
// last, since readHead() leaves what follows it to the recording's parser. The ride is not checked
// here: a value outside line()'s ranges would be written, then refused on reading.
std::string RideFile::toText(const RideRecord& ride) {
    const RideMeta& m = ride.meta;
    std::string text;
    text += std::string(kMagic) + " " + std::to_string(kFormatVersion) + "\n";
    text += "level " + std::to_string(m.level) + "\n";
    text += "bike " + std::to_string(m.bike) + "\n";
    text += "time " + secondsText(m.seconds) + "\n";
    text += "flips " + std::to_string(m.frontFlips) + " " + std::to_string(m.backFlips) + "\n";
    text += "stars " + std::to_string(m.stars) + "\n";
    text += "hash " + m.hash + "\n";
    text += "frames " + std::to_string(m.startFrame) + " " + std::to_string(m.timerStartFrame) + " " +
            std::to_string(m.finishFrame) + "\n";
    for (const RideSplit& s : m.checkpoints) text += "checkpoint " + std::to_string(s.frame) + " " + secondsText(s.seconds) + "\n";
    text += std::string(kRecordingLine) + "\n";
    text += engine::RecordingWriter::toText(ride.recording);
    return text;
}

ReadRide RideFile::parse(const std::string& text, const std::string& fileName) {
    ReadRide result;
    Head head = readHead(text, fileName, true);
    if (!head.error.empty()) {
        result.error = std::move(head.error);
        return result;
    }
    // Blank lines in front keep the recording's line numbers those of the file.
    std::string recordingText(static_cast<size_t>(head.linesBefore), '\n');
    recordingText.append(text, head.recordingAt, std::string::npos);
    engine::ReadRecording read = engine::RecordingReader::parse(recordingText, fileName);
    if (!read.error.empty()) {
        result.error = std::move(read.error);
        // A last line with no line end is where a copy or a download stopped, whatever it reads as.
        if (!text.empty() && text.back() != '\n') {
            const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
            result.error = fileName + ":" + std::to_string(lines) + ": the file ends inside this line (cut short)";
        }
        return result;
    }
    result.ride.meta = std::move(head.meta);
    result.ride.recording = std::move(read.recording);
    if (std::string why = disagreement(result.ride); !why.empty()) {
        result.error = fileName + ": " + why;
        result.ride = {};
    }
    return result;
}

namespace {
// The size is looked up before the file is opened, so one over the limit is refused without being
// read into memory. Callers learn of a failure from `error`, not from the empty text returned with
// it.
std::string readLimited(const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": cannot be read (" + ec.message() + ")";
        return {};
    }
    if (size > RideFile::kMaxBytes) {
        error = file.string() + ": is " + std::to_string(size) + " bytes, more than a ride may be (" +
                std::to_string(RideFile::kMaxBytes) + ")";
        return {};
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // An empty file lands here as well: inserting a stream buffer that yields no characters sets
    // the failbit.
    if (!in || !(text << in.rdbuf())) {
        error = file.string() + ": cannot be read (no permission, or not a file)";
        return {};
    }
    return text.str();
}
} // namespace

ReadRide RideFile::load(const std::filesystem::path& file) {
    ReadRide result;
    const std::string text = readLimited(file, result.error);
    if (!result.error.empty()) return result;
    return parse(text, file.string());
}

// Reads at most 64 KiB from the front and 64 bytes from the end of a file within the size limit.
// The recording is neither parsed nor compared with the meta, and `ride.recording` stays empty, so
// a good result here does not promise that load() accepts the file.
ReadRide RideFile::loadMeta(const std::filesystem::path& file) {
    ReadRide result;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > kMaxBytes) return load(file); // the same messages as a whole read
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        result.error = file.string() + ": cannot be read (no permission, or not a file)";
        return result;
    }
    // The head is a few hundred bytes; the end line says the file was written whole.
    constexpr std::streamsize kHeadBytes = 64 << 10;
    std::string head(static_cast<size_t>(std::min<std::uintmax_t>(size, kHeadBytes)), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    Head parsed = readHead(head, file.string(), size <= static_cast<std::uintmax_t>(kHeadBytes));
    if (!parsed.error.empty()) {
        result.error = std::move(parsed.error);
        return result;
    }
    constexpr std::uintmax_t kTailBytes = 64;
    std::string tail(static_cast<size_t>(std::min(size, kTailBytes)), '\0');
    in.seekg(static_cast<std::streamoff>(size - tail.size()));
    in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
    while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
    const size_t lastLine = tail.rfind('\n');
    // With the trailing line ends gone, the last line starts behind the last newline left, or at
    // the tail's start if there is none. A tail whose last line is 'end 900' passes; one that
    // stops at 'en' does not.
    if (tail.compare(lastLine == std::string::npos ? 0 : lastLine + 1, 4, "end ") != 0) {
        result.error = file.string() + ": its recording has no end line (cut short)";
        return result;
    }
    result.ride.meta = std::move(parsed.meta);
    return result;
}

bool RideFile::looksLikeRide(const std::string& text) { return text.rfind(kMagic, 0) == 0; }
