/*
 * Checks that a recorded run survives being written as text and read back, and that faulty text is
 * refused with a useful message. One sample Recording, built from small event helpers, goes
 * through RecordingWriter::toText and RecordingReader::parse and is compared field by field. The
 * same sample is also streamed to a file with open, add and finish, in that order, and must give
 * identical text. The remaining tests feed hand-written text or a missing path to the reader and
 * look at the returned error, which is empty on success and otherwise names the file.
 */
#include "platform/record/RecordingReader.h"
#include "platform/record/RecordingWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace engine;

namespace {

// Leaves kind at its default, so the sample relies on that default standing for an input event.
RecordedEvent input(int64_t frame, InputEvent e) {
    RecordedEvent r;
    r.frame = frame;
    r.input = e;
    return r;
}

// Width and height carry meaning for Screen events; the other kinds pass none and keep 0, which
// the comparison below also expects back.
RecordedEvent app(int64_t frame, RecordedEvent::Kind kind, int width = 0, int height = 0) {
    RecordedEvent r;
    r.frame = frame;
    r.kind = kind;
    r.width = width;
    r.height = height;
    return r;
}

// One of every line the format has, with values that only survive exact number text.
Recording everyKind() {
    Recording r;
    // This is 2^64 - 1, the largest unsigned 64-bit value. Reading it as a signed number would
    // overflow, and passing it through a double would round it.
    r.start.seed = 18446744073709551615ULL;
    r.start.scene = 2;
    r.start.flags = {{"--level", "7"}, {"--now", "2027-01-05T10:00:00"}, {"--ads", "rewardedFill=false,loadDelaySeconds=3"}};
    r.start.screenWidth = 1920;
    r.start.screenHeight = 1080;
    // The JSON library keeps floats as doubles, so -0.1f is stored as about -0.10000000149. The
    // text needs enough digits to give that same double back, because the states are compared for
    // equality.
    r.start.state = {{"GameManager.isRespawn", true},
                     {"GameManager.lastPointPosition", nlohmann::json::array({1.5, -0.1f, 1e-7f})},
                     {"GameManager.currentTimer", 12.345f}};
    // The two whole numbers are the ends of the 32-bit range. The lower one is written as a
    // subtraction because 2147483648 does not fit an int, so negating it would give a wider type.
    // The key holds quotes and a line break, which must be escaped in a format that puts one entry
    // on each line.
    r.start.prefs = {{"Coins", 2147483647}, {"Name with \"quotes\"\nand a line", std::string("text \\ with ünïcode")},
                     {"Negative", -2147483647 - 1}};
    using T = InputEventType;
    // Frames start at 1 and never go back, as the reader demands, while several events may share a
    // frame and must keep their order. The coordinates need up to nine significant digits to come
    // back as the same float: with six, 640.123456 would shrink to 640.123 and 719.99994 would
    // become 720.
    r.events = {
        input(1, InputEvent::keyDown(KeyCode::Up)),
        input(1, InputEvent::keyDown(KeyCode::LeftShift)), // a name with a space
        input(3, InputEvent::pointer(T::PointerDown, kMousePointerId, {640.123456f, 0.1f}, 1)),
        input(3, InputEvent::pointer(T::PointerMove, 0, {1e-5f, 719.99994f})),
        input(4, InputEvent::pointer(T::PointerUp, 0, {-3.0f, 16777215.0f})),
        input(4, InputEvent::pointer(T::PointerCancel, 9, {1, 2})),
        input(5, InputEvent::releaseAll()),
        app(5, RecordedEvent::Kind::Background),
        app(9, RecordedEvent::Kind::Foreground),
        app(9, RecordedEvent::Kind::Screen, 800, 600),
        input(10, InputEvent::gamepadButtonEvent(3, GamepadButton::RightShoulder, true)),
        input(10, InputEvent::gamepadAxisEvent(3, GamepadAxis::RightTrigger, 0.70001526f)),
        input(11, InputEvent::gamepadAxisEvent(-7, GamepadAxis::LeftX, -1.0f)),
        input(11, InputEvent::gamepadButtonEvent(3, GamepadButton::RightShoulder, false)),
        input(11, InputEvent::gamepadRemoved(3)),
        input(12, InputEvent::keyUp(KeyCode::Up)),
    };
    // The first rotation is a quarter turn about y, whose y and w are both about 0.7071. The
    // second path has spaces, which is why paths are quoted in the text.
    r.poses = {{4, "Bike/Frame", {1.25f, 0.3f, -7.0f}, {0.0f, 0.70710677f, 0.0f, 0.70710677f}},
               {12, "Bike With Space", {0, 0, 0}, Quaternion::identity()}};
    // Later than the last event at frame 12, so the idle frames at the end of a run have to
    // survive too.
    r.lastFrame = 40;
    return r;
}

// Fields that an event's kind does not use are compared as well, so the reader must leave them at
// the same defaults as the helpers above. The index only labels a failure.
void expectSameEvent(const RecordedEvent& a, const RecordedEvent& b, size_t i) {
    EXPECT_EQ(a.frame, b.frame) << "event " << i;
    EXPECT_EQ(a.kind, b.kind) << "event " << i;
    EXPECT_EQ(a.input.type, b.input.type) << "event " << i;
    EXPECT_EQ(a.input.key, b.input.key) << "event " << i;
    EXPECT_EQ(a.input.pointerId, b.input.pointerId) << "event " << i;
    EXPECT_EQ(a.input.button, b.input.button) << "event " << i;
    // Bit for bit: a replay must touch the very pixel the player touched.
    EXPECT_EQ(a.input.position.x, b.input.position.x) << "event " << i;
    EXPECT_EQ(a.input.position.y, b.input.position.y) << "event " << i;
    EXPECT_EQ(a.input.device, b.input.device) << "event " << i;
    EXPECT_EQ(a.input.gamepadButton, b.input.gamepadButton) << "event " << i;
    EXPECT_EQ(a.input.gamepadAxis, b.input.gamepadAxis) << "event " << i;
    EXPECT_EQ(a.input.value, b.input.value) << "event " << i;
    EXPECT_EQ(a.width, b.width) << "event " << i;
    EXPECT_EQ(a.height, b.height) << "event " << i;
}

TEST(RecordingTest, EveryLineReadsBackAsItWasWritten) {
    const Recording written = everyKind();
    const ReadRecording read = RecordingReader::parse(RecordingWriter::toText(written), "ride.rec");
    // An error here prints the whole text, since the line number in the message means little
    // without it.
    ASSERT_EQ(read.error, "") << RecordingWriter::toText(written);
    const Recording& r = read.recording;
    EXPECT_EQ(r.version, kRecordingFormatVersion);
    EXPECT_EQ(r.start.seed, written.start.seed);
    EXPECT_EQ(r.start.scene, 2);
    EXPECT_EQ(r.start.flags, written.start.flags);
    EXPECT_EQ(r.start.screenWidth, 1920);
    EXPECT_EQ(r.start.screenHeight, 1080);
    EXPECT_EQ(r.start.state, written.start.state);
    EXPECT_EQ(r.start.prefs, written.start.prefs);
    // A fatal check, because the loop below indexes both lists with the same i.
    ASSERT_EQ(r.events.size(), written.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) expectSameEvent(r.events[i], written.events[i], i);
    ASSERT_EQ(r.poses.size(), 2u);
    for (size_t i = 0; i < r.poses.size(); ++i) {
        EXPECT_EQ(r.poses[i].frame, written.poses[i].frame);
        EXPECT_EQ(r.poses[i].body, written.poses[i].body);
        EXPECT_EQ(r.poses[i].position, written.poses[i].position);
        EXPECT_EQ(r.poses[i].rotation.y, written.poses[i].rotation.y);
        EXPECT_EQ(r.poses[i].rotation.w, written.poses[i].rotation.w);
    }
    EXPECT_EQ(r.lastFrame, 40);
}

TEST(RecordingTest, TheStreamingWriterWritesWhatToTextDoes) {
    const Recording r = everyKind();
    // The process id in the name keeps test processes that run at the same time from writing to
    // one file.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("flipline-recording-" + std::to_string(::getpid()) + ".rec");
    RecordingWriter writer;
    std::string error;
    ASSERT_TRUE(writer.open(file, r.start, error)) << error;
    // Interleaved as a run makes them: the frame's events, then its poses.
    size_t p = 0;
    for (const RecordedEvent& e : r.events) {
        // The strict comparison puts a pose after all events of its own frame. The pose of frame 4
        // is written just before the first event of frame 5, not before the pointer events of
        // frame 4.
        for (; p < r.poses.size() && r.poses[p].frame < e.frame; ++p) writer.add(r.poses[p]);
        writer.add(e);
    }
    // Poses at or after the last event's frame are still waiting: the one of frame 12 is written
    // here, as no later event releases it.
    for (; p < r.poses.size(); ++p) writer.add(r.poses[p]);
    // The file is read only after this call, which supplies the last frame for the closing line.
    ASSERT_TRUE(writer.finish(r.lastFrame, error)) << error;
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Removed before the comparison, so a mismatch leaves no file behind.
    std::filesystem::remove(file);
    EXPECT_EQ(text, RecordingWriter::toText(r));
}

TEST(RecordingTest, ABrokenFileNamesTheLineAndWhatWasExpected) {
    const std::string head = "flipline-recording 1\nseed 1\nscene 0\nscreen 1280 720\nframes\n"; // frames on line 5
    struct Case {
        std::string text;
        std::string where;    // "FILE:LINE:"
        std::string expected; // part of the message
        const char* name;
    };
    const Case cases[] = {
        {"", "ride.rec:1:", "expected flipline-recording VERSION", "an empty file"},
        {"seed 1\n", "ride.rec:1:", "as the first line", "no format line"},
        {"flipline-recording 2\n", "ride.rec:1:", "version 1 or older", "a newer format"},
        {"flipline-recording one\n", "ride.rec:1:", "a format version", "a version that is no number"},
        {"flipline-recording 1\nscene 0\nscreen 1 1\nframes\n", "ride.rec:4:", "a 'seed' line before 'frames'", "no seed"},
        {"flipline-recording 1\nseed -4\n", "ride.rec:2:", "seed N", "a negative seed"},
        {"flipline-recording 1\nseed 1\nscene 0\nscreen 0 720\n", "ride.rec:4:", "screen WIDTH HEIGHT", "a screen of no width"},
        {"flipline-recording 1\nseed 1\nspeed 3\n", "ride.rec:3:", "a start line (seed, scene", "an unknown start line"},
        {"flipline-recording 1\nseed 1\nstate GameManager.isRespawn tru\n", "ride.rec:3:", "the value in JSON",
         "a start value that is no JSON"},
        {"flipline-recording 1\nseed 1\npref Coins 3\n", "ride.rec:3:", "the key quoted", "an unquoted stored key"},
        {"flipline-recording 1\nseed 1\npref \"Coins\" 2.5\n", "ride.rec:3:", "a 32-bit whole number or a quoted text",
         "a stored value that is no int"},
        {"flipline-recording 1\nseed 1\npref \"Coins\" 4294967296\n", "ride.rec:3:", "a 32-bit whole number",
         "a stored int out of range"},
        {"flipline-recording 1\nseed 1\nscene 0\nscreen 1 1\n", "ride.rec:5:", "then 'frames'", "no frames line"},
        {head, "ride.rec:6:", "'end FRAME' as the last line", "no end: the recorded run did not finish"},
        {head + "3 key-down Up\n2 key-up Up\nend 3\n", "ride.rec:7:", "frame 3 or later", "frames going back"},
        {head + "0 key-down Up\nend 3\n", "ride.rec:6:", "a frame number from 1", "frame zero"},
        {head + "3 key-down Hyper\nend 3\n", "ride.rec:6:", "a key name", "an unknown key"},
        {head + "3 pointer-down -1 0 640\nend 3\n", "ride.rec:6:", "POINTER BUTTON X Y", "a pointer without y"},
        {head + "3 pointer-down -2 0 1 1\nend 3\n", "ride.rec:6:", "POINTER BUTTON X Y", "a pointer id below the mouse's"},
        {head + "3 pointer-move 0 0 1 1 1\nend 3\n", "ride.rec:6:", "POINTER BUTTON X Y", "a pointer with one number too many"},
        {head + "3 jump\nend 3\n", "ride.rec:6:", "an event (key-down", "an unknown event"},
        {head + "3 pose Bike 1 2 3 0 0 0 1\nend 3\n", "ride.rec:6:", "pose \"PATH\"", "a pose with an unquoted path"},
        {head + "3 pose \"Bike\" 1 2 3 0 0 0\nend 3\n", "ride.rec:6:", "X Y Z QX QY QZ QW", "a pose one number short"},
        {head + "9 key-down Up\nend 4\n", "ride.rec:7:", "no earlier than the last event's frame, 9", "an end before the last event"},
        {head + "end 3\n4 key-down Up\n", "ride.rec:7:", "nothing after the end line", "events after the end"},
        {head + "3 background now\nend 3\n", "ride.rec:6:", "background alone", "words after background"},
        {head + "3 pad-down 0 Turbo\nend 3\n", "ride.rec:6:", "DEVICE BUTTON", "an unknown controller button"},
        {head + "3 pad-down Start\nend 3\n", "ride.rec:6:", "the controller's id", "a button without its controller"},
        {head + "3 pad-axis 0 LeftX 1.5\nend 3\n", "ride.rec:6:", "-1 to 1", "an axis past full deflection"},
        {head + "3 pad-axis 0 Throttle 0.5\nend 3\n", "ride.rec:6:", "AXIS VALUE", "an unknown axis"},
        {head + "3 pad-removed 0 now\nend 3\n", "ride.rec:6:", "pad-removed DEVICE", "words after a removed controller"},
    };
    for (const Case& c : cases) {
        const ReadRecording read = RecordingReader::parse(c.text, "ride.rec");
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the file and line.
        EXPECT_EQ(read.error.rfind(c.where, 0), 0u) << c.name << ": " << read.error;
        EXPECT_NE(read.error.find(c.expected), std::string::npos) << c.name << ": " << read.error;
    }
}

TEST(RecordingTest, CommentsBlankLinesAndWindowsLineEndsAreAllowed) {
    const ReadRecording read = RecordingReader::parse(
        "# a ride\r\nflipline-recording 1\r\n\r\nseed 5\nscene 1\n  screen 640 480\nframes\n# frame 2\n2 key-tap-is-not-a-word\n",
        "ride.rec");
    EXPECT_NE(read.error.find("ride.rec:9:"), std::string::npos) << read.error; // counted lines include comments
    // The same text with a valid event. Line ends are mixed, and the carriage return after Space
    // must not become part of the key name; the indented screen line must be accepted too.
    const ReadRecording good = RecordingReader::parse(
        "# a ride\r\nflipline-recording 1\r\n\r\nseed 5\nscene 1\n  screen 640 480\nframes\n# frame 2\n2 key-down Space\r\nend 2\n",
        "ride.rec");
    ASSERT_EQ(good.error, "");
    EXPECT_EQ(good.recording.start.seed, 5u);
    ASSERT_EQ(good.recording.events.size(), 1u);
    EXPECT_EQ(good.recording.events[0].input.key, KeyCode::Space);
}

TEST(RecordingTest, AHugeBrokenLineIsQuotedShort) {
    // The broken line is 5 characters of "seed ", 2,000,000 digits and an x, which makes the
    // 2000006 that the message must report without quoting them all.
    const ReadRecording read = RecordingReader::parse("flipline-recording 1\nseed " + std::string(2'000'000, '7') + "x\n", "big.rec");
    // The failure text is cut as well, so a reader that quotes everything does not flood the test
    // output with two megabytes.
    EXPECT_LT(read.error.size(), 300u) << read.error.substr(0, 300);
    EXPECT_NE(read.error.find("2000006 characters"), std::string::npos) << read.error.substr(0, 300);
}

TEST(RecordingTest, AMissingFileIsNamed) {
    // A file that cannot be read is reported through the same error field as a parse failure.
    const ReadRecording read = RecordingReader::load("/nonexistent/ride.rec");
    EXPECT_NE(read.error.find("/nonexistent/ride.rec"), std::string::npos) << read.error;
}

} // namespace
