/*
 * Turns the text form of a recorded run into a Recording, or into one message naming the file, the
 * line and what was expected there. RecordingReader::load reads the bytes and hands them to parse,
 * which gives each text a Parser of its own. Parser::run drops blank lines and those starting with
 * '#', and sends the others to the handler for the part the file has reached: magic line, start
 * lines, then frame lines up to the end line. Handlers split a line with a LineCursor and fill the
 * shared recording_; the first false from a handler stops the loop, and the recording is handed
 * out only if no error was kept.
 */
#include "platform/record/RecordingReader.h"

#include "platform/record/RecordingWords.h"

#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

namespace engine {

namespace {

namespace words = recording_words;

// Lines quoted back in a message are cut: a damaged file may hold one enormous line.
constexpr size_t kQuoteLimit = 60; // characters

// The count in brackets is the full length: a text of 60 characters is quoted whole, one of 61
// shows its first 60 and then "(61 characters)".
std::string quote(std::string_view text) {
    if (text.size() <= kQuoteLimit) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, kQuoteLimit)) + "...' (" + std::to_string(text.size()) + " characters)";
}

// Reads one line's fields left to right; the first failure keeps its message.
class LineCursor {
public:
    // Holds only a view, as do the words it returns: the text behind the line must outlive the
    // cursor, and whatever is kept must be copied into a string.
    explicit LineCursor(std::string_view line) : rest_(line) {}

    bool atEnd() {
        skipSpaces();
        return rest_.empty();
    }
    std::string_view word() {
        skipSpaces();
        // Without a further space, find() gives npos and substr() takes all that is left. At the
        // end of the line the word is empty, which number() and the name checks treat as a missing
        // field.
        const size_t end = rest_.find(' ');
        const std::string_view w = rest_.substr(0, end);
        rest_.remove_prefix(w.size());
        return w;
    }
    /// Everything left, without surrounding spaces.
    std::string_view restOfLine() {
        skipSpaces();
        std::string_view r = rest_;
        while (!r.empty() && r.back() == ' ') r.remove_suffix(1);
        // Nothing is left after this, so callers that take the rest of the line need no atEnd()
        // check.
        rest_ = {};
        return r;
    }
    template <class Number> std::optional<Number> number() {
        const std::string_view w = word();
        Number value{};
        const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), value);
        // The whole word must be the number: for an int, "12x" and "1.5" stop early and are
        // refused, and so is a value too large for the type. The word is consumed even on failure,
        // so a caller can't try it again as something else.
        if (w.empty() || ec != std::errc() || end != w.data() + w.size()) return std::nullopt;
        return value;
    }
    /// A JSON string ("..." with escapes).
    std::optional<std::string> quoted() {
        skipSpaces();
        if (rest_.empty() || rest_.front() != '"') return std::nullopt;
        size_t i = 1;
        // A backslash skips the character after it, so an escaped quote does not end the string:
        // in "a\"b" the scan goes from index 2 to 4 and stops at the closing quote at 5.
        for (; i < rest_.size() && rest_[i] != '"'; ++i) {
            if (rest_[i] == '\\') ++i;
        }
        // A line ending in a backslash steps i one past the size, hence >= and not ==.
        if (i >= rest_.size()) return std::nullopt;
        const std::string_view token = rest_.substr(0, i + 1);
        rest_.remove_prefix(i + 1);
        // With exceptions off, a bad escape gives a discarded value, which is_string() then
        // refuses.
        const nlohmann::json parsed = nlohmann::json::parse(token, nullptr, false);
        if (!parsed.is_string()) return std::nullopt;
        return parsed.get<std::string>();
    }
    /// The rest of the line as one JSON value.
    std::optional<nlohmann::json> json() {
        const std::string_view r = restOfLine();
        nlohmann::json parsed = nlohmann::json::parse(r, nullptr, false);
        // Only a failed parse is refused, so a JSON null counts as a value here.
        if (r.empty() || parsed.is_discarded()) return std::nullopt;
        return parsed;
    }

private:
    void skipSpaces() {
        while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t')) rest_.remove_prefix(1);
    }
    std::string_view rest_;
};

// Good for one run: the line number, the part and the have flags are never reset, and run() moves
// the recording out.
class Parser {
public:
    explicit Parser(std::string fileName) : fileName_(std::move(fileName)) {}

    ReadRecording run(const std::string& text);

private:
    enum class Part { Magic, Start, Frames, Done };

    // Returns false so that a handler can report and stop in one statement. The message uses
    // lineNumber_, so run() must have counted the line before its handler is called.
    bool fail(const std::string& expected, std::string_view got) {
        if (error_.empty()) {
            error_ = fileName_ + ":" + std::to_string(lineNumber_) + ": expected " + expected + ", got " + quote(got);
        }
        return false;
    }
    bool readLine(std::string_view line);
    bool readMagic(std::string_view line);
    bool readStart(std::string_view line);
    bool readFrameLine(std::string_view line);
    bool readInput(InputEventType type, LineCursor& cursor, std::string_view line, InputEvent& out);
    bool readGamepad(InputEventType type, LineCursor& cursor, std::string_view line, InputEvent& out);
    bool readPose(int64_t frame, LineCursor& cursor, std::string_view line);
    bool finishStart();

    std::string fileName_;
    std::string error_;
    int lineNumber_ = 0;
    Part part_ = Part::Magic;
    // Seed 0 and scene 0 are legal, so the values themselves can't show whether their line was
    // present.
    bool haveSeed_ = false, haveScene_ = false, haveScreen_ = false;
    int64_t lastFrame_ = 0; // of the last event or pose: frames never go back
    Recording recording_;
};

ReadRecording Parser::run(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool ok = true;
    while (ok && std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so that messages give the line's
        // real place in the file.
        ++lineNumber_;
        // load() opens the file in binary, so a CRLF ending leaves its '\r' here; it would stick
        // to the last word and make a number such as "7\r" fail.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        ok = readLine(std::string_view(line).substr(first));
    }
    if (ok && part_ != Part::Done) {
        ++lineNumber_;
        const std::string what = part_ == Part::Magic ? std::string(words::kMagic) + " VERSION"
                                 : part_ == Part::Start ? "the start lines and then 'frames'"
                                                        : "'end FRAME' as the last line (the recorded run did not finish)";
        fail(what, "the end of the file");
    }
    ReadRecording result;
    result.error = error_;
    if (error_.empty()) result.recording = std::move(recording_);
    return result;
}

bool Parser::readLine(std::string_view line) {
    switch (part_) {
    case Part::Magic: return readMagic(line);
    case Part::Start: return readStart(line);
    case Part::Frames: return readFrameLine(line);
    case Part::Done: return fail("nothing after the end line", line);
    }
    return false;
}

bool Parser::readMagic(std::string_view line) {
    LineCursor cursor(line);
    if (cursor.word() != words::kMagic) return fail(std::string(words::kMagic) + " VERSION as the first line", line);
    const auto version = cursor.number<int>();
    if (!version || !cursor.atEnd() || *version < 1) return fail("a format version (a whole number from 1)", line);
    if (*version > kRecordingFormatVersion) {
        return fail("format version " + std::to_string(kRecordingFormatVersion) + " or older (a newer build wrote this)",
                    line);
    }
    recording_.version = *version;
    part_ = Part::Start;
    return true;
}

// Start lines may come in any order. A repeated seed, scene or screen replaces the earlier one,
// while each flag, state and pref line is appended, duplicates included.
bool Parser::readStart(std::string_view line) {
    LineCursor cursor(line);
    const std::string_view word = cursor.word();
    RecordingStart& start = recording_.start;
    if (word == "seed") {
        const auto seed = cursor.number<uint64_t>();
        if (!seed || !cursor.atEnd()) return fail("seed N (a whole number from 0)", line);
        start.seed = *seed;
        haveSeed_ = true;
    } else if (word == "scene") {
        const auto scene = cursor.number<int>();
        if (!scene || !cursor.atEnd() || *scene < 0) return fail("scene N (a build index from 0)", line);
        start.scene = *scene;
        haveScene_ = true;
    } else if (word == "flag") {
        const std::string_view flag = cursor.word();
        const std::string_view value = cursor.restOfLine();
        // The size check refuses a bare "--". The value may be empty or contain spaces, since it
        // is the rest of the line.
        if (flag.size() < 3 || flag.substr(0, 2) != "--") return fail("flag --NAME VALUE", line);
        start.flags.emplace_back(std::string(flag), std::string(value));
    } else if (word == words::kScreen) {
        const auto w = cursor.number<int>();
        const auto h = cursor.number<int>();
        if (!w || !h || !cursor.atEnd() || *w <= 0 || *h <= 0) return fail("screen WIDTH HEIGHT (pixels, from 1)", line);
        start.screenWidth = *w;
        start.screenHeight = *h;
        haveScreen_ = true;
    } else if (word == "state") {
        const std::string_view name = cursor.word();
        const auto value = cursor.json();
        if (name.empty() || !value) return fail("state NAME VALUE (the value in JSON)", line);
        start.state.emplace_back(std::string(name), *value);
    } else if (word == "pref") {
        const auto key = cursor.quoted();
        const auto value = cursor.json();
        if (!key || !value) return fail("pref \"KEY\" VALUE (the key quoted, the value a whole number or a quoted text)", line);
        if (value->is_string()) {
            start.prefs.emplace_back(*key, value->get<std::string>());
        } else if (value->is_number_integer() && *value >= INT32_MIN && *value <= INT32_MAX) {
            start.prefs.emplace_back(*key, value->get<std::int32_t>());
        } else {
            return fail("a stored value: a 32-bit whole number or a quoted text", line);
        }
    } else if (word == words::kFrames) {
        if (!cursor.atEnd()) return fail("'frames' alone on its line", line);
        return finishStart();
    } else {
        return fail("a start line (seed, scene, flag, screen, state, pref) or 'frames'", line);
    }
    return true;
}

// Names the first one missing in the order seed, scene, screen; flag, state and pref lines are
// optional.
bool Parser::finishStart() {
    const char* missing = !haveSeed_ ? "seed" : !haveScene_ ? "scene" : !haveScreen_ ? "screen" : nullptr;
    if (missing) return fail(std::string("a '") + missing + "' line before 'frames'", "frames");
    part_ = Part::Frames;
    return true;
}

bool Parser::readFrameLine(std::string_view line) {
    LineCursor cursor(line);
    const std::string_view first = cursor.word();
    if (first == words::kEnd) {
        const auto last = cursor.number<int64_t>();
        // After an event at frame 120, "end 119" is refused and "end 120" accepted. With no events
        // or poses lastFrame_ is still 0, so "end 0" passes.
        if (!last || !cursor.atEnd() || *last < lastFrame_) {
            return fail("end FRAME (no earlier than the last event's frame, " + std::to_string(lastFrame_) + ")", line);
        }
        recording_.lastFrame = *last;
        part_ = Part::Done;
        return true;
    }
    // The first word is already taken from the line, so a second cursor over it alone applies the
    // strict number check.
    LineCursor frameCursor(first);
    const auto frame = frameCursor.number<int64_t>();
    if (!frame || *frame < 1) return fail("a frame number from 1, or 'end FRAME'", line);
    // Equal frames are allowed, as several things can happen in one. Events and poses share
    // lastFrame_, which keeps both lists in frame order.
    if (*frame < lastFrame_) return fail("frame " + std::to_string(lastFrame_) + " or later (frames never go back)", line);
    lastFrame_ = *frame;
    const std::string_view kind = cursor.word();
    if (kind == words::kPose) return readPose(*frame, cursor, line);
    RecordedEvent event;
    event.frame = *frame;
    if (kind == words::kBackground || kind == words::kForeground) {
        event.kind = kind == words::kBackground ? RecordedEvent::Kind::Background : RecordedEvent::Kind::Foreground;
        if (!cursor.atEnd()) return fail(std::string(kind) + " alone after the frame", line);
    } else if (kind == words::kScreen) {
        event.kind = RecordedEvent::Kind::Screen;
        const auto w = cursor.number<int>();
        const auto h = cursor.number<int>();
        if (!w || !h || !cursor.atEnd() || *w <= 0 || *h <= 0) return fail("FRAME screen WIDTH HEIGHT (pixels, from 1)", line);
        event.width = *w;
        event.height = *h;
    } else if (const auto type = words::inputTypeOf(kind)) {
        // No fail() here, because readInput has already set the message.
        if (!readInput(*type, cursor, line, event.input)) return false;
    } else {
        return fail("an event (key-down, key-up, pointer-down, pointer-move, pointer-up, pointer-cancel, release-all, "
                    "pad-down, pad-up, pad-axis, pad-removed, background, foreground, screen) or a pose",
                    line);
    }
    // Reached only once the whole line has been accepted, so no half-read event enters the list.
    recording_.events.push_back(event);
    return true;
}

bool Parser::readInput(InputEventType type, LineCursor& cursor, std::string_view line, InputEvent& out) {
    out.type = type;
    if (words::isKeyEvent(type)) {
        // Takes the rest of the line because key names can contain spaces, as "Left Shift" does.
        const std::string_view name = cursor.restOfLine();
        const auto key = keyFromName(name);
        if (!key || *key == KeyCode::None) return fail("a key name (Up, Space, Left Shift, ...)", line);
        out.key = *key;
        return true;
    }
    if (type == InputEventType::ReleaseAll) return cursor.atEnd() || fail("release-all alone after the frame", line);
    // Whatever is not a key, release-all or pointer event is read as a gamepad event, so a new
    // input type needs its own case above this line.
    if (!words::isPointerEvent(type)) return readGamepad(type, cursor, line, out);
    const auto id = cursor.number<int>();
    const auto button = cursor.number<int>();
    const auto x = cursor.number<float>();
    const auto y = cursor.number<float>();
    if (!id || !button || !x || !y || !cursor.atEnd() || *id < kMousePointerId) {
        return fail("FRAME " + std::string(words::wordOf(type)) + " POINTER BUTTON X Y (pointer -1 the mouse or a finger from 0, "
                    "pixels from the bottom-left)",
                    line);
    }
    out.pointerId = *id;
    out.button = *button;
    out.position = {*x, *y};
    return true;
}

bool Parser::readGamepad(InputEventType type, LineCursor& cursor, std::string_view line, InputEvent& out) {
    const std::string word(words::wordOf(type));
    const auto device = cursor.number<int>();
    if (!device) return fail("FRAME " + word + " DEVICE ... (the controller's id, a whole number)", line);
    out.device = *device;
    if (type == InputEventType::GamepadRemoved) return cursor.atEnd() || fail("FRAME pad-removed DEVICE", line);
    if (words::isGamepadButtonEvent(type)) {
        const auto button = gamepadButtonFromName(cursor.word());
        if (!button || !cursor.atEnd()) return fail("FRAME " + word + " DEVICE BUTTON (A, B, X, Y, Back, Start, ...)", line);
        out.gamepadButton = *button;
        return true;
    }
    // Removal and buttons have returned by now; what is left is read as an axis.
    const auto axis = gamepadAxisFromName(cursor.word());
    const auto value = cursor.number<float>();
    if (!axis || !value || !cursor.atEnd() || *value < -1 || *value > 1) {
        return fail("FRAME pad-axis DEVICE AXIS VALUE (LeftX, ..., RightTrigger; -1 to 1)", line);
    }
    out.gamepadAxis = *axis;
    out.value = *value;
    return true;
}

bool Parser::readPose(int64_t frame, LineCursor& cursor, std::string_view line) {
    PoseSample pose;
    pose.frame = frame;
    const auto body = cursor.quoted();
    float v[7];
    bool ok = body.has_value();
    // Keeps going after a bad number so that all of v is set; ok remembers the failure and the
    // check after the loop reports it.
    for (float& f : v) {
        const auto n = cursor.number<float>();
        ok = ok && n;
        f = n.value_or(0.0f);
    }
    if (!ok || !cursor.atEnd()) return fail("FRAME pose \"PATH\" X Y Z QX QY QZ QW", line);
    pose.body = *body;
    pose.position = {v[0], v[1], v[2]};
    pose.rotation = {v[3], v[4], v[5], v[6]};
    recording_.poses.push_back(std::move(pose));
    return true;
}

} // namespace

ReadRecording RecordingReader::parse(const std::string& text, const std::string& fileName) {
    return Parser(fileName).run(text);
}

ReadRecording RecordingReader::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ReadRecording result;
        // No line number here, since no line has been read yet.
        result.error = file.string() + ": cannot be read (no such file, or no permission)";
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

} // namespace engine
