/*
 * Turns a recording into lines of text, either as one string through toText() or step by step into
 * a file. Both ways use startText(), eventLine() and poseLine(), so the line forms are the same.
 * Writing to a file goes open(), then add() and flush() as often as needed, then finish(), which
 * adds the end line and closes. A write or flush that fails on the way only sets failed_, and
 * finish() reports it.
 */
#include "platform/record/RecordingWriter.h"

#include "platform/record/RecordingWords.h"

#include <charconv>
#include <cstring>

namespace engine {

namespace {

namespace words = recording_words;

// Shortest text that reads back as the same float: a replay must see the very pixel the player touched.
std::string number(float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal mark is a point everywhere. It writes no
    // terminating null, hence the string built from the two pointers.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}

// JSON escapes quotes and line breaks, so text with spaces or newlines stays one field on one
// line. dump() throws on text that is not valid UTF-8.
std::string quoted(const std::string& text) { return nlohmann::json(text).dump(); }

// The quotes keep the type apart: the integer 5 is written as 5, the string as "5".
std::string prefsValueText(const PrefsValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) return std::to_string(*i);
    return quoted(std::get<std::string>(value));
}

// The word decides which fields follow and in what order: pointer 0 pressing button 1 at (10.5,
// 20) gives "pointer-down 0 1 10.5 20". Only gamepad lines carry the device.
std::string inputText(const InputEvent& e) {
    const std::string line(words::wordOf(e.type));
    const std::string device = " " + std::to_string(e.device);
    if (words::isKeyEvent(e.type)) return line + " " + std::string(keyName(e.key));
    if (words::isPointerEvent(e.type)) {
        return line + " " + std::to_string(e.pointerId) + " " + std::to_string(e.button) + " " + number(e.position.x) + " " +
               number(e.position.y);
    }
    if (words::isGamepadButtonEvent(e.type)) return line + device + " " + std::string(gamepadButtonName(e.gamepadButton));
    if (e.type == InputEventType::GamepadAxisMove) {
        return line + device + " " + std::string(gamepadAxisName(e.gamepadAxis)) + " " + number(e.value);
    }
    if (e.type == InputEventType::GamepadRemoved) return line + device;
    return line; // release-all
}

} // namespace

// Closes without an end line, so a recording dropped before finish() stays incomplete.
RecordingWriter::~RecordingWriter() {
    if (file_) std::fclose(file_);
}

std::string RecordingWriter::startText(const RecordingStart& start) {
    std::string text = std::string(words::kMagic) + " " + std::to_string(kRecordingFormatVersion) + "\n";
    text += "seed " + std::to_string(start.seed) + "\n";
    text += "scene " + std::to_string(start.scene) + "\n";
    for (const auto& [flag, value] : start.flags) text += "flag " + flag + " " + value + "\n";
    text += "screen " + std::to_string(start.screenWidth) + " " + std::to_string(start.screenHeight) + "\n";
    // dump() without an indent puts even a nested value on a single line.
    for (const auto& [name, value] : start.state) text += "state " + name + " " + value.dump() + "\n";
    for (const auto& [key, value] : start.prefs) text += "pref " + quoted(key) + " " + prefsValueText(value) + "\n";
    return text + std::string(words::kFrames) + "\n";
}

std::string RecordingWriter::eventLine(const RecordedEvent& event) {
    std::string line = std::to_string(event.frame) + " ";
    switch (event.kind) {
    case RecordedEvent::Kind::Input: line += inputText(event.input); break;
    case RecordedEvent::Kind::Background: line += words::kBackground; break;
    case RecordedEvent::Kind::Foreground: line += words::kForeground; break;
    case RecordedEvent::Kind::Screen:
        line += std::string(words::kScreen) + " " + std::to_string(event.width) + " " + std::to_string(event.height);
        break;
    }
    return line + "\n";
}

std::string RecordingWriter::poseLine(const PoseSample& pose) {
    const Vector3& p = pose.position;
    const Quaternion& q = pose.rotation;
    return std::to_string(pose.frame) + " " + std::string(words::kPose) + " " + quoted(pose.body) + " " + number(p.x) + " " +
           number(p.y) + " " + number(p.z) + " " + number(q.x) + " " + number(q.y) + " " + number(q.z) + " " + number(q.w) +
           "\n";
}

std::string RecordingWriter::toText(const Recording& recording) {
    std::string text = startText(recording.start);
    // Events and poses merge by frame; within a frame the events come first.
    size_t e = 0, p = 0;
    while (e < recording.events.size() || p < recording.poses.size()) {
        // Needs both lists sorted by frame. Events at 3 and 5 with poses at 3 and 4 come out as
        // event 3, pose 3, pose 4, event 5.
        const bool eventNext = p >= recording.poses.size() ||
                               (e < recording.events.size() && recording.events[e].frame <= recording.poses[p].frame);
        text += eventNext ? eventLine(recording.events[e++]) : poseLine(recording.poses[p++]);
    }
    return text + std::string(words::kEnd) + " " + std::to_string(recording.lastFrame) + "\n";
}

bool RecordingWriter::open(const std::filesystem::path& file, const RecordingStart& start, std::string& error) {
    // Opening again abandons the recording in progress, which gets no end line.
    if (file_) std::fclose(file_);
    path_ = file;
    failed_ = false;
    file_ = std::fopen(file.c_str(), "w");
    if (!file_) {
        error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    write(startText(start));
    flush();
    return true;
}

void RecordingWriter::write(const std::string& text) {
    if (file_ && std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
}

// An unnamed key would leave a line such as "12 key-down " with nothing after the word, so it is
// dropped here.
void RecordingWriter::add(const RecordedEvent& event) {
    // A key with no name changes nothing in the input state.
    if (event.kind == RecordedEvent::Kind::Input && words::isKeyEvent(event.input.type) && keyName(event.input.key).empty()) {
        return;
    }
    write(eventLine(event));
}

void RecordingWriter::add(const PoseSample& pose) { write(poseLine(pose)); }

void RecordingWriter::flush() {
    if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool RecordingWriter::finish(int64_t lastFrame, std::string& error) {
    if (!file_) {
        error = "the recording was never opened";
        return false;
    }
    write(std::string(recording_words::kEnd) + " " + std::to_string(lastFrame) + "\n");
    // fclose() writes out what is still buffered, so it can be the first call to notice a full
    // disk. The stream is gone even when it fails, so file_ is cleared either way.
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    if (failed_) error = "the recording " + path_.string() + " could not be written whole (disk full?)";
    return !failed_;
}

} // namespace engine
