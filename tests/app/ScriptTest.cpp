/*
 * Checks the script language in two stages: parseScript turns text into commands or one error
 * naming file and line, and ScriptRunner then plays those commands against a ticking engine. The
 * parser tests are plain calls with knownKey as the key check. The runner tests share a fixture
 * whose hooks write each call into events with the frame number, so an expected list proves both
 * the order of calls and their timing. A runner is stepped before each engine tick, and a hook
 * reports failure by returning text, with an empty string meaning success.
 */
#include "app/Script.h"
#include "app/ScriptRunner.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/host/EngineHost.h"

#include <gtest/gtest.h>

using namespace flipline;
using Kind = ScriptCommand::Kind;

namespace {

// The parser asks this predicate about key names, so the tests decide what counts as a key without
// real input tables: 'Up' passes and 'Upp' is refused.
bool knownKey(const std::string& name) { return name == "Up" || name == "Space" || name == "Escape"; }

TEST(ScriptTest, ParsesEveryCommand) {
    const std::string text = R"(# a ride
key down Up
key tap Space   # jump
tap Canvas/HUD/Pause Button
hold Canvas/HUD/Throttle
release Canvas/HUD/Throttle
wait 1.5
frames 10
wait-scene 2 5
now 2027-01-05T10:00:00
background
foreground
dump out/state.json
screenshot out/frame.png
ride content/rides/level1-bike0.rec
stay
quit
)";
    // An empty error is the sign of success, so it is asserted before the commands are looked at.
    ParsedScript parsed = parseScript(text, "ride.txt", knownKey);
    ASSERT_EQ(parsed.error, "");
    const std::vector<Kind> kinds = {Kind::KeyDown,    Kind::KeyTap,     Kind::Tap,   Kind::Hold,    Kind::Release,
                                     Kind::WaitSeconds, Kind::WaitFrames, Kind::WaitScene, Kind::Now, Kind::Background,
                                     Kind::Foreground, Kind::Dump,       Kind::Screenshot, Kind::Ride, Kind::Stay, Kind::Quit};
    // Must be an ASSERT: the loop below indexes commands by the length of kinds, and a shorter
    // list would be read past its end.
    ASSERT_EQ(parsed.commands.size(), kinds.size());
    for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(parsed.commands[i].kind, kinds[i]) << "command " << i;
    EXPECT_EQ(parsed.commands[2].text, "Canvas/HUD/Pause Button") << "paths may hold spaces";
    EXPECT_EQ(parsed.commands[0].line, 2);
    // For 'wait-scene 2 5' the scene index lands in number and the optional second argument in
    // timeout.
    EXPECT_DOUBLE_EQ(parsed.commands[7].number, 2);
    EXPECT_DOUBLE_EQ(parsed.commands[7].timeout, 5);
}

TEST(ScriptTest, BadLinesReportFileAndLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {"frames 2\nwaat 1\n", "ride.txt:2: unknown command 'waat'"},
        {"key down Upp\n", "ride.txt:1: unknown key name 'Upp'"},
        {"key press Up\n", "ride.txt:1: 'key' must be followed by down, up or tap"},
        {"\n\nwait soon\n", "ride.txt:3: 'wait' needs a number of seconds"},
        {"wait -1\n", "ride.txt:1: 'wait' needs a number"},
        {"frames 1.5\n", "ride.txt:1: 'frames' needs a whole number"},
        {"tap\n", "ride.txt:1: 'tap' needs an object path"},
        {"ride\n", "ride.txt:1: 'ride' needs a file"},
        {"now yesterday\n", "ride.txt:1: 'now' needs a date"},
        {"quit now\n", "ride.txt:1: 'quit' takes no argument"},
        {"wait-scene two\n", "ride.txt:1: 'wait-scene' needs a scene index"},
        // Numbers a wait could never reach would hang the run.
        {"wait inf\n", "ride.txt:1: 'wait' needs a number of seconds from 0 to 1000000000, got 'inf'"},
        {"frames 2\nwait nan\n", "ride.txt:2: 'wait' needs a number of seconds"},
        {"wait 1e300\n", "ride.txt:1: 'wait' needs a number of seconds"},
        {"frames infinity\n", "ride.txt:1: 'frames' needs a number of frames from 0 to 1099511627776"},
        {"frames 1e19\n", "ride.txt:1: 'frames' needs a number of frames"},
        {"wait-scene inf\n", "ride.txt:1: 'wait-scene' needs a scene index, got 'inf'"},
        {"wait-scene 1e300\n", "ride.txt:1: 'wait-scene' needs a scene index"},
        {"wait-scene 1 inf\n", "ride.txt:1: 'wait-scene' timeout must be seconds from 0 to 1000000000"},
        {"wait-scene 1 -nan\n", "ride.txt:1: 'wait-scene' timeout must be seconds"},
    };
    for (const Case& c : cases) {
        ParsedScript parsed = parseScript(c.text, "ride.txt", knownKey);
        // Only the start of the message is compared, so a row may stop before the part that it
        // does not care about, such as the quoted argument.
        EXPECT_EQ(parsed.error.substr(0, c.error.size()), c.error) << c.text;
        // Holds even where an earlier line was good: 'frames 2' before 'waat 1' is not handed out,
        // so a caller cannot run half a script.
        EXPECT_TRUE(parsed.commands.empty());
    }
    // A file that cannot be opened is reported through the same error field and names its path.
    EXPECT_NE(loadScript("/nonexistent/ride.txt", knownKey).error.find("/nonexistent/ride.txt"), std::string::npos);
}

// The count in brackets is the full length in bytes of the quoted word, not of the line: 'key down
// ' is left out of the 2097152. In the last row the two-byte letter starts one byte before the
// limit, so the cut falls back to kQuotedChars - 1, and both its bytes are in the count.
TEST(ScriptTest, ARunawayLineIsCutInTheMessage) {
    // A file that is not a script (a binary, a minified JSON) can hold one line of megabytes.
    const std::string runaway(2 * 1024 * 1024, 'x');
    struct Case {
        std::string text;
        std::string error;
    };
    const Case cases[] = {
        {runaway + "\n", "ride.txt:1: unknown command '" + std::string(kQuotedChars, 'x') + "...' (2097152 characters)"},
        {"key down " + runaway + "\n", "ride.txt:1: unknown key name '" + std::string(kQuotedChars, 'x') + "...' (2097152 characters)"},
        {"wait " + runaway + "\n", "ride.txt:1: 'wait' needs a number of seconds from 0 to 1000000000, got '" +
                                       std::string(kQuotedChars, 'x') + "...' (2097152 characters)"},
        // Never half a letter: the cut steps back to the start of the UTF-8 sequence it would split.
        {std::string(kQuotedChars - 1, 'x') + "\xC3\xA9" + runaway + "\n",
         "ride.txt:1: unknown command '" + std::string(kQuotedChars - 1, 'x') + "...' (2097233 characters)"},
    };
    for (const Case& c : cases) EXPECT_EQ(parseScript(c.text, "ride.txt", knownKey).error, c.error) << c.error.substr(0, 40);
}

// Gives each runner test a bare engine and hooks that record instead of acting. Hooks beyond key
// and press stay unset until a test assigns them, and it does so before calling make.
class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::setEcho(false);
        engine::SceneManager::addScene("a", nullptr);
        engine::SceneManager::addScene("b", nullptr);
        // The frame number leads the entry, so a key released one frame late shows up as a
        // different string.
        hooks.key = [this](const std::string& key, bool down) {
            events.push_back(std::to_string(engine::Time::frameCount()) + (down ? " down " : " up ") + key);
        };
        // Paths starting with 'missing' play the part of a widget that is not there. Other presses
        // are recorded with the numeric value of the enum, so a tap reads 'press0'.
        hooks.press = [this](const std::string& path, AutomationHooks::Press press) -> std::string {
            if (path.starts_with("missing")) return "no widget at '" + path + "'";
            events.push_back(std::to_string(engine::Time::frameCount()) + " press" + std::to_string(int(press)) + " " + path);
            return {};
        };
    }
    // Runs the script frame by frame like the app does; returns frames run.
    int run(ScriptRunner& runner, int maxFrames = 1000) {
        int frames = 0;
        // The frame limit is tested first, so a script that never ends stops here without another
        // step. The step that returns Finished or Failed is not followed by a tick; tests call
        // step() again afterwards and expect the same status.
        while (frames < maxFrames && runner.step() == ScriptRunner::Status::Running) {
            eng.tick(1.0f / 60.0f);
            ++frames;
        }
        return frames;
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value.
    ScriptRunner make(const std::string& text) {
        ParsedScript parsed = parseScript(text, "t.txt", knownKey);
        EXPECT_EQ(parsed.error, "");
        return ScriptRunner(parsed.commands, "t.txt", hooks);
    }
    // Must stay above eng: members are initialised in declaration order, and eng is bound to the
    // engine this host owns.
    engine::EngineHost host{engine::EngineHostOptions::bare()};
    engine::Engine& eng = host.engine();
    AutomationHooks hooks;
    std::vector<std::string> events;
};

TEST_F(RunnerTest, TapsLastOneFrameAndWaitsCountGameTime) {
    // Both taps start in frame 0 because a tap does not hold up the next line. Space is released
    // in frame 1 while 'frames 2' is waiting. Up goes down in frame 2, and 0.5 s at 60 ticks a
    // second is 30 frames, which puts its release in frame 32.
    ScriptRunner runner = make("key tap Space\ntap Canvas/Go\nframes 2\nkey down Up\nwait 0.5\nkey up Up\n");
    run(runner);
    EXPECT_EQ(events, (std::vector<std::string>{"0 down Space", "0 press0 Canvas/Go", "1 up Space", "2 down Up",
                                                "32 up Up"}));
}

TEST_F(RunnerTest, FailuresCarryTheLineNumber) {
    struct Case {
        std::string text;
        std::string error;
    };
    // The screenshot row fails because the fixture sets no screenshot hook, and the wait-scene row
    // because nothing loads scene 1. In the last row the hook's whole message is cut at 3 *
    // kQuotedChars: 'no widget at 'missing' takes 21 of those, and 1048598 is 14 characters of
    // lead-in, 7 of 'missing', 1048576 of x and the closing quote.
    const Case cases[] = {
        {"frames 1\ntap missing\n", "t.txt:2: no widget at 'missing'"},
        {"wait-scene 1 0.5\n", "t.txt:1: wait-scene 1 timed out after 0.5 s"},
        {"screenshot x.png\n", "t.txt:1: screenshots is not available"},
        {"tap missing" + std::string(1 << 20, 'x') + "\n",
         "t.txt:1: no widget at 'missing" + std::string(3 * kQuotedChars - 21, 'x') + "... (1048598 characters)"},
    };
    for (const Case& c : cases) {
        ScriptRunner runner = make(c.text);
        run(runner);
        EXPECT_EQ(runner.step(), ScriptRunner::Status::Failed) << c.text;
        EXPECT_EQ(runner.error().substr(0, c.error.size()), c.error);
        // Bounds the whole message, line prefix included, so a megabyte path cannot flood a log.
        EXPECT_LT(runner.error().size(), 400u) << c.error.substr(0, 40);
    }
}

TEST_F(RunnerTest, AScreenshotWaitsForItsFrameAndAFailedOneFailsTheRun) {
    // A stand-in for the renderer: the picture exists once a frame was drawn after the request.
    int64_t requestedAt = -1;
    std::string requested;
    hooks.screenshot = [&](const std::filesystem::path& file) -> std::string {
        requestedAt = engine::Time::frameCount();
        requested = file.string();
        return {};
    };
    // Asked in the same frame as the request, this returns an error, so a runner that does not
    // wait for a tick fails the test. The entry is written when the result is collected, not when
    // the picture is requested.
    hooks.screenshotResult = [&]() -> std::string {
        if (engine::Time::frameCount() <= requestedAt) return "the frame was never drawn";
        events.push_back(std::to_string(engine::Time::frameCount()) + " shot " + requested);
        return requested == "full-disk.png" ? "cannot write full-disk.png" : "";
    };
    struct Case {
        std::string text;
        ScriptRunner::Status status;
        std::vector<std::string> events;
        std::string error;
    };
    // A screenshot as the last line, or just before quit, still delays the end by one frame. Once
    // the result is in, the next line runs in that same frame; a failed result stops the script
    // under the screenshot's own line number.
    const Case cases[] = {
        {"screenshot end.png\n", ScriptRunner::Status::Finished, {"1 shot end.png"}, ""},
        {"screenshot end.png\nquit\n", ScriptRunner::Status::Finished, {"1 shot end.png"}, ""},
        {"screenshot a.png\nkey down Up\n", ScriptRunner::Status::Finished, {"1 shot a.png", "1 down Up"}, ""},
        {"frames 1\nscreenshot full-disk.png\nkey down Up\n", ScriptRunner::Status::Failed,
         {"2 shot full-disk.png"}, "t.txt:2: cannot write full-disk.png"},
    };
    for (const Case& c : cases) {
        events.clear();
        // The engine lives through all rows, so its frame counter does not restart with each
        // script.
        const int64_t start = engine::Time::frameCount();
        ScriptRunner runner = make(c.text);
        run(runner);
        EXPECT_EQ(runner.step(), c.status) << c.text;
        EXPECT_EQ(runner.error(), c.error) << c.text;
        // Rewrites the stamps relative to the row's start: with start 6, '7 shot a.png' becomes '1
        // shot a.png'.
        for (std::string& e : events) {
            const size_t space = e.find(' ');
            e = std::to_string(std::stoll(e.substr(0, space)) - start) + e.substr(space);
        }
        EXPECT_EQ(events, c.events) << c.text;
    }
}

TEST_F(RunnerTest, ARideHoldsTheScriptUntilItsLastFrameAndABrokenFileFailsIt) {
    int64_t rideEnds = -1; // a stand-in for the app: a recording of 10 frames from the frame it starts
    hooks.ride = [&](const std::filesystem::path& file) -> std::string {
        if (file == "broken.rec") return "broken.rec:3: expected 'seed N', got 'sed 7'";
        events.push_back(std::to_string(engine::Time::frameCount()) + " ride " + file.string());
        rideEnds = engine::Time::frameCount() + 10;
        return {};
    };
    // Polled by the runner: the script stays on its ride line while this is true. A ride begun in
    // frame start + 1 ends in start + 11, and the key goes down in that very frame.
    hooks.riding = [&] { return engine::Time::frameCount() < rideEnds; };
    const int64_t start = engine::Time::frameCount();
    ScriptRunner ok = make("frames 1\nride a.rec\nkey down Up\n");
    run(ok);
    EXPECT_EQ(ok.step(), ScriptRunner::Status::Finished);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::to_string(start + 1) + " ride a.rec");
    EXPECT_EQ(events[1], std::to_string(start + 11) + " down Up") << "the next line waits for the ride's end";

    ScriptRunner broken = make("frames 1\nride broken.rec\nkey down Up\n");
    run(broken);
    EXPECT_EQ(broken.step(), ScriptRunner::Status::Failed);
    // The hook's own file and line follow the script's, so the reader sees both the script line
    // and the spot in the recording.
    EXPECT_EQ(broken.error(), "t.txt:2: broken.rec:3: expected 'seed N', got 'sed 7'");
    EXPECT_EQ(events.size(), 2u) << "nothing after it ran";

    // An empty hook must give an error on the ride line, not a call through an empty
    // std::function, which would throw.
    hooks.ride = nullptr;
    ScriptRunner missing = make("ride a.rec\n");
    run(missing);
    EXPECT_EQ(missing.error().substr(0, 42), "t.txt:1: recorded rides is not available i");
}

TEST_F(RunnerTest, WaitSceneSucceedsAndStalledWaitFails) {
    engine::SceneManager::loadScene(1);
    ScriptRunner ok = make("wait-scene 1\n");
    run(ok);
    EXPECT_EQ(ok.step(), ScriptRunner::Status::Finished);

    // Game time now stands still while frames go on, so 'wait 1' can never elapse.
    engine::Time::setTimeScale(0);
    ScriptRunner stalled = make("wait 1\n");
    // Allows 42000 frames, 700 s of ticks, so that the runner's own stall check ends the wait
    // before this limit does.
    run(stalled, 60 * 700);
    EXPECT_EQ(stalled.step(), ScriptRunner::Status::Failed);
    EXPECT_NE(stalled.error().find("time scale is 0"), std::string::npos);
}

} // namespace
