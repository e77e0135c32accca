// Best rides with the real binary: a ride is checked by its replay in a child copy of the game
// before it is kept, a tampered or foreign file is refused with its name and the reason, and a
// player's run, from the level or through the menu, keeps its finished ride.
#include "app/AppOptions.h"
#include "app/GameApp.h"
#include "game/replay/RideCheck.h"
#include "game/replay/RideFile.h"
#include "platform/input/KeyCode.h"
#include "platform/record/RecordingReader.h"
#include "platform/record/RecordingWriter.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using test_support::runGame;

// Found from the source folder given at build time, so the working directory of the test does not
// matter.
const fs::path kRides = fs::path(FLIPLINE_SOURCE_DIR) / "content" / "rides";

// The Release build's measure of a shipped ride: time (s) and flips.
struct Measured {
    float seconds = 0;
    int front = 0, back = 0;
};

// Lines that do not hold a name, a hash, a time and both flip counts, or that name another ride,
// are skipped. A ride that is not listed fails the test and yields zeros, so the caller still runs
// on.
Measured releaseMeasure(const std::string& ride) {
    std::ifstream in(kRides / "release-hashes.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string name, hash;
        Measured m;
        if (words >> name >> hash >> m.seconds >> m.front >> m.back && name == ride) return m;
    }
    ADD_FAILURE() << ride << " is not measured";
    return {};
}

// `text` with its first `from` made `to`.
std::string edited(std::string text, const std::string& from, const std::string& to) {
    // A missing text fails the test, since the caller would otherwise try a file that was never
    // altered. Only the first match changes, which matters where a text occurs twice: "level 1"
    // also stands in "flag --level 1".
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The same hash with its first digit changed.
std::string otherHash(std::string hash) {
    // 0 becomes 1 and anything else becomes 0, so the result always differs but keeps its length
    // and stays a valid digit.
    hash[0] = hash[0] == '0' ? '1' : '0';
    return hash;
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A script that presses what a recording pressed, at the frames it did (keys only).
std::string scriptOf(const fs::path& recording) {
    const engine::ReadRecording read = engine::RecordingReader::load(recording);
    EXPECT_EQ(read.error, "");
    std::string script;
    int64_t at = 1; // commands run at the start of a frame
    for (const engine::RecordedEvent& e : read.recording.events) {
        if (e.kind != engine::RecordedEvent::Kind::Input) continue;
        const bool down = e.input.type == engine::InputEventType::KeyDown;
        if (!down && e.input.type != engine::InputEventType::KeyUp) continue;
        // Waits are the gaps between events: a first press at frame 40 gives "frames 39", and a
        // second event in frame 40 follows with no wait.
        if (e.frame > at) script += "frames " + std::to_string(e.frame - at) + "\n";
        at = e.frame;
        script += std::string("key ") + (down ? "down " : "up ") + std::string(engine::keyName(e.input.key)) + "\n";
    }
    // Runs on to the recording's last frame, so that the ride can finish after the last key event.
    return script + "frames " + std::to_string(read.recording.lastFrame - at) + "\n";
}

class BestRideTest : public ::testing::Test {
protected:
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string file(const std::string& name, const std::string& text) const {
        // The temporary stream is closed at the end of this statement, so the text is written out
        // before the path goes to a child process. An existing file is overwritten, which lets
        // cases reuse a name.
        std::ofstream(dir / name, std::ios::binary) << text;
        return path(name);
    }
    // The shipped level 1 ride of bike 0, checked into a ride file with its poses.
    std::string checkedRide() const {
        const auto run = runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                                 " --ride-out " + path("checked.ride"));
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return path("checked.ride");
    }
    test_support::ScratchFolder dir{"bestride"};
};

TEST_F(BestRideTest, AShippedRideIsMeasuredByItsReplayAndItsRideFileChecksAgain) {
    // A bare recording makes no claims of its own, so this run can only measure it and write the
    // result as a ride file. The second run below has those claims to compare with and so reports
    // "checked".
    const auto run = runGame("--headless --no-sound --verify-ride " + (kRides / "level1-bike0.rec").string() +
                             " --ride-out " + path("checked.ride"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("level1-bike0.rec: measured, with nothing to check it against (level 1, bike 0"), std::string::npos)
        << run.output;
    const ReadRide read = RideFile::load(path("checked.ride"));
    ASSERT_EQ(read.error, "");
    const Measured release = releaseMeasure("level1-bike0.rec");
    // The time and flips measured by this replay must match those the Release build wrote down, so
    // a ride may not come out differently from one build to another.
    EXPECT_FLOAT_EQ(read.ride.meta.seconds, release.seconds);
    EXPECT_EQ(read.ride.meta.frontFlips, release.front);
    EXPECT_EQ(read.ride.meta.backFlips, release.back);
    EXPECT_EQ(read.ride.meta.level, 1);
    EXPECT_EQ(read.ride.meta.startFrame, 1);
    EXPECT_GT(read.ride.meta.timerStartFrame, read.ride.meta.startFrame);
    EXPECT_GT(read.ride.meta.finishFrame, read.ride.meta.timerStartFrame);
    EXPECT_FALSE(read.ride.meta.checkpoints.empty()) << "level 1 has checkpoints";

    const auto again = runGame("--headless --no-sound --verify-ride " + path("checked.ride"));
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("checked.ride: checked (level 1, bike 0, "), std::string::npos) << again.output;
    EXPECT_NE(again.output.find("hash " + read.ride.meta.hash), std::string::npos) << again.output;
}

TEST_F(BestRideTest, ARideWhoseReplayDiffersIsRefusedAndNothingIsWritten) {
    const std::string good = readText(checkedRide());
    const ReadRide read = RideFile::parse(good, "checked.ride");
    ASSERT_EQ(read.error, "");
    const RideMeta& m = read.ride.meta;
    char time[32];
    // Nine significant digits identify a float exactly, so this gives the text to look for in the
    // file; edited() fails the test if the file writes the time another way.
    std::snprintf(time, sizeof time, "%.9g", static_cast<double>(m.seconds));
    // The first throttle press, a little sooner: the same keys make another ride. (Sooner, not
    // later: the poses of the frames after it follow it in the file, and frames never go back.)
    const engine::RecordedEvent& first = read.ride.recording.events.front();
    const std::string firstLine = engine::RecordingWriter::eventLine(first);
    // Three frames sooner must still come after frame 1, where the ride starts: frame 5 becomes 2.
    ASSERT_GT(first.frame, 4);
    engine::RecordedEvent sooner = first;
    sooner.frame -= 3;
    struct Case {
        std::string text;
        std::string expected;
        const char* name;
    };
    // Each case alters one thing and leaves the rest as checked. The line break before the event
    // ties the match to the start of a line. For the moved input only the start of the message is
    // fixed, as the other keys may make the time, the flips or the hash differ.
    const std::vector<Case> cases = {
        {edited(good, "time " + std::string(time), "time 9.5"), "refused: its replay finishes in", "a faster time written in"},
        {edited(good, "hash " + m.hash, "hash " + otherHash(m.hash)),
         "refused: its replay ends in hash " + m.hash + ", the file says " + otherHash(m.hash), "another hash"},
        {edited(good, "flips 0 0", "flips 3 0"), "refused: its replay flips 0/0, the file says 3/0", "flips written in"},
        {edited(good, "\n" + firstLine, "\n" + engine::RecordingWriter::eventLine(sooner)), "refused: its replay", "an input moved"},
    };
    for (const Case& c : cases) {
        const std::string in = file("tampered.ride", c.text);
        const auto run = runGame("--headless --no-sound --verify-ride " + in + " --ride-out " + path("out.ride"));
        // Exit code 3 goes with a replay that contradicts the file; the import test below gets 2
        // for files that are refused for their form, size, level or bike.
        EXPECT_EQ(run.exitCode, 3) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find("ride " + in + ": " + c.expected), std::string::npos) << c.name << ": " << run.output;
        EXPECT_FALSE(fs::exists(path("out.ride"))) << c.name;
    }
}

TEST_F(BestRideTest, ImportKeepsAValidRideAndRefusesTamperedAndForeignOnesLeavingTheBestAsItWas) {
    const std::string good = readText(checkedRide());
    // The imports below, except the forged one, share this folder, so each refusal faces a best
    // that is already kept.
    const std::string data = " --data-dir " + path("data");
    const auto kept = runGame("--import-ride " + file("friend.ride", good) + data);
    ASSERT_EQ(kept.exitCode, 0) << kept.output;
    EXPECT_NE(kept.output.find("import kept: ride "), std::string::npos) << kept.output;
    const fs::path best = dir / "data" / "rides" / "level1-bike0.ride";
    ASSERT_TRUE(fs::exists(best));
    const std::string bestText = readText(best);
    const std::string hash = RideFile::parse(good, "friend.ride").ride.meta.hash;
    struct Case {
        std::string text;
        int exitCode;
        std::string expected;
        const char* name;
    };
    // The two level cases differ in how far the change goes: the header alone contradicts the
    // recording's own --level flag, while changing both is consistent and fails only because there
    // is no level 99. The tampered hash reads well and takes a replay to be found out, hence its
    // 3.
    const std::vector<Case> cases = {
        {edited(good, "flipline-ride 1", "flipline-ride 7"), 2, "friend.ride:1: expected format version 1", "another format version"},
        {good.substr(0, good.size() - 200), 2, "friend.ride:", "a file cut short"},
        {edited(good, "level 1\n", "level 99\n"), 2, "friend.ride: it says level 99 but its recording starts level 1",
         "a level not its recording's"},
        {edited(edited(good, "level 1\n", "level 99\n"), "flag --level 1\n", "flag --level 99\n"), 2,
         "friend.ride: is a ride of level 99, which this game does not have", "a level this game does not have"},
        {edited(good, "flag --bike 0", "flag --bike 1"), 2, "friend.ride: it says bike 0 but its recording rides bike 1", "another bike"},
        {edited(good, "hash " + hash, "hash " + otherHash(hash)), 3, "refused: its replay ends in hash " + hash, "a tampered hash"},
        {readText(kRides / "level1-bike0.rec"), 2, "friend.ride: is not a ride file", "a bare recording"},
    };
    for (const Case& c : cases) {
        const auto run = runGame("--import-ride " + file("friend.ride", c.text) + data);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << c.name << ": " << run.output;
        EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << c.name << ": one line, got " << run.output;
        EXPECT_EQ(readText(best), bestText) << c.name << ": the kept best is as it was";
    }
    // An oversized file is refused before it is read.
    const std::string big = file("big.ride", good);
    // One byte over the limit, to test the boundary itself; the message has to give this size.
    fs::resize_file(big, RideFile::kMaxBytes + 1);
    const auto oversized = runGame("--import-ride " + big + data);
    EXPECT_EQ(oversized.exitCode, 2) << oversized.output;
    EXPECT_NE(oversized.output.find("big.ride: is " + std::to_string(RideFile::kMaxBytes + 1) + " bytes"), std::string::npos)
        << oversized.output;
    EXPECT_EQ(readText(best), bestText);

    // The inputs prove a ride, not the poses beside them: a file whose poses were drawn elsewhere (a
    // ghost that cheats) is kept with the poses its own replay drew.
    const ReadRide goodRide = RideFile::parse(good, "friend.ride");
    ASSERT_FALSE(goodRide.ride.recording.poses.empty()) << "a checked ride carries its poses";
    RideRecord moved = goodRide.ride;
    for (engine::PoseSample& p : moved.recording.poses) p.position.y += 5;
    // A fresh data folder, so the ride found there afterwards can only come from this import.
    const auto forged = runGame("--import-ride " + file("forged.ride", RideFile::toText(moved)) + " --data-dir " + path("data2"));
    ASSERT_EQ(forged.exitCode, 0) << forged.output;
    const ReadRide keptForged = RideFile::load(dir / "data2" / "rides" / "level1-bike0.ride");
    ASSERT_EQ(keptForged.error, "");
    ASSERT_EQ(keptForged.ride.recording.poses.size(), goodRide.ride.recording.poses.size());
    // Both lists have the same length by the check above, so the index is in range for each. Poses
    // 0, 97, 194 and so on are compared exactly; a shift of 5 that was kept would show in them.
    for (size_t i = 0; i < goodRide.ride.recording.poses.size(); i += 97) {
        EXPECT_EQ(keptForged.ride.recording.poses[i].position.y, goodRide.ride.recording.poses[i].position.y) << "pose " << i;
    }

    // The argument is level and bike; the exported file has to be byte for byte the ride that was
    // kept.
    const auto exported = runGame("--export-ride 1:0" + data);
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    EXPECT_NE(exported.output.find((dir / "data" / "exports" / "level1-bike0.ride").string()), std::string::npos) << exported.output;
    EXPECT_EQ(readText(dir / "data" / "exports" / "level1-bike0.ride"), bestText);
}

TEST_F(BestRideTest, APlayersRunKeepsItsFinishedRideFromTheLevelOrThroughTheMenu) {
    struct Case {
        std::string flags;
        std::string script;
        const char* name;
    };
    // The first part of both menu cases. They differ in whether Space goes down after the level
    // has loaded or before Start is tapped, so that a key held across the scene change is covered
    // too.
    const std::string menuToLevel = "wait-scene 1\nframes 37\ntap Canvas/Overlays/DailyPanel/Box/Close\nframes 23\n"
                                    "tap Canvas/GaragePanel/RideButton\nframes 19\n";
    const std::vector<Case> cases = {
        {"--scene 2 --level 1 --bike 0 --seed 7 --now 2027-01-05T10:00:00 --os-level 33 --memory-mb 4096",
         scriptOf(kRides / "level1-bike0.rec"), "the bot's ride, started at the level"},
        {"", menuToLevel + "tap Canvas/LevelSelectionPanel/Start\nwait-scene 2 5\nframes 11\nkey down Space\nwait 30\n",
         "through the menu, throttle after the load"},
        {"", menuToLevel + "key down Space\ntap Canvas/LevelSelectionPanel/Start\nwait-scene 2 5\nwait 30\n",
         "through the menu, throttle held through the load"},
    };
    for (const Case& c : cases) {
        // Without this, the best kept by one case would let the next pass even if it kept nothing.
        fs::remove_all(dir / "data");
        const auto run = runGame("--headless --no-sound --data-dir " + path("data") + " " + c.flags + " --script " +
                                 file("ride.txt", c.script));
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.output;
        const fs::path best = dir / "data" / "rides" / "level1-bike0.ride";
        ASSERT_TRUE(fs::exists(best)) << c.name << ": " << run.output;
        const ReadRide read = RideFile::load(best);
        ASSERT_EQ(read.error, "") << c.name;
        EXPECT_GT(read.ride.meta.seconds, 5.0f) << c.name;
        // A new process replays the kept file, so a ride begun through the menu must be
        // reproducible from the file alone.
        const auto again = runGame("--headless --no-sound --verify-ride " + best.string());
        EXPECT_EQ(again.exitCode, 0) << c.name << ": " << again.output;
    }
    // The bot's ride is its own: the run started at the level keeps the time it measured.
}

TEST_F(BestRideTest, AGameRunInsideAnotherProgramChecksNoRides) {
    // A tool or a test that runs the game inside itself is not the game binary: starting "itself" as
    // the checker would run the tool again, over and over. Only the game's own main() names the checker.
    ASSERT_TRUE(RideCheck::gameBinary().empty());
    // The list starts with the program name, as a command line does. The game then runs in this
    // process, to its normal exit, with one throttle key held to finish the level.
    const flipline::ParsedOptions parsed = flipline::parseOptions(
        {"flipline", "--headless", "--no-sound", "--data-dir", path("data"), "--scene", "2", "--level", "1", "--bike", "0",
         "--script", file("ride.txt", "key down Space\nwait 30\n"), "--dump-state", path("end.json")});
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(flipline::GameApp(parsed.options).run(), 0);
    const std::string end = readText(dir / "end.json");
    // Gives the next check its meaning: without a finished ride there would be nothing to keep,
    // and the folder would be absent anyway.
    EXPECT_NE(end.find("\"isCompleted\": true"), std::string::npos) << "the ride did not reach its end";
    EXPECT_FALSE(fs::exists(dir / "data" / "rides")) << "a ride was checked and kept from inside a test";
}

} // namespace
