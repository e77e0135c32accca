// Records headless runs with the real binary and replays them.
#include "tests/support/GameProcess.h"
#include "tests/support/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using test_support::runGame;
using test_support::runGameWithEnv;

// Throttle, a lean, a jump and a brake on level 1: the bike goes somewhere.
constexpr const char* kRide = R"(frames 20
key down Up
wait 1.5
key down Right
frames 15
key up Right
key tap W
wait 1
key down Down
key up Up
frames 40
key up Down
frames 10
)";

// file() writes an input and returns its path for the command line, path() names a file the game
// is to write, and dump() reads such a file back. All three use the same scratch folder, so one
// run can record what the next one replays.
class RecordReplayTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& text) {
        // The stream closes at the end of the statement, so the text is on disk before the path is
        // handed out. An existing file of that name is replaced, which the loop over broken
        // recordings relies on.
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    // Throws if the file is missing or is not JSON, so the tests check the run's exit code first.
    nlohmann::json dump(const std::string& name) const { return nlohmann::json::parse(std::ifstream(dir / name)); }
    test_support::ScratchFolder dir{"replay-test"};
};

TEST_F(RecordReplayTest, AScriptedRideReplaysToTheSameState) {
    const auto played = runGame("--headless --data-dir " + path("data") + " --scene 2 --script " + file("ride.txt", kRide) +
                                " --record " + path("ride.rec") + " --dump-state " + path("played.json"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // The replay is told neither the scene nor a length nor a script. All of that has to come from
    // the recording.
    const auto replayed = runGame("--headless --replay " + path("ride.rec") + " --print-hash --dump-state " + path("replayed.json"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    const nlohmann::json a = dump("played.json"), b = dump("replayed.json");
    ASSERT_TRUE(a.contains("ride") && a["ride"].is_object()) << "the ride's section is missing";
    // The script holds 20 + 15 + 40 + 10 = 85 frames and 2.5 s of waiting, about 3.9 s at 60
    // frames a second. The bound of 3 leaves room for a timer that starts late. Together with the
    // distance below it rules out two idle runs that match trivially.
    EXPECT_GT(a["ride"]["timer"].get<double>(), 3.0);
    EXPECT_GT(a["ride"]["bike"]["position"][0].get<double>(), 10.0) << "the bike went somewhere";
    EXPECT_EQ(b["ride"], a["ride"]);
    EXPECT_EQ(b["frame"], a["frame"]) << "the replay ends where the recording ended";
    EXPECT_EQ(b["hash"], a["hash"]);
    // The hash printed by --print-hash must be the one in the dump, since some tests read only the
    // printed one.
    EXPECT_NE(replayed.output.find("state hash " + b["hash"].get<std::string>()), std::string::npos) << replayed.output;
}

TEST_F(RecordReplayTest, AReplayStartsFromTheRecordedSettingsNotItsOwnFolder) {
    // The first launch stores its date; a later launch keeps it. A replay into an empty folder
    // would store its own date and end elsewhere, unless the recording brings the stored keys.
    const std::string data = " --data-dir " + path("player");
    // Fills the player's folder with the January date, so that the recorded run below is a later
    // launch.
    ASSERT_EQ(runGame("--headless" + data + " --frames 30 --now 2027-01-05T10:00").exitCode, 0);
    const auto played = runGame("--headless" + data + " --frames 30 --now 2027-03-01T10:00 --record " + path("later.rec") +
                                " --dump-state " + path("played.json"));
    ASSERT_EQ(played.exitCode, 0) << played.output;
    // The control: the same date and length as the recorded run, but starting from an empty
    // folder.
    const auto fresh = runGame("--headless --data-dir " + path("fresh") + " --frames 30 --now 2027-03-01T10:00 --dump-state " +
                               path("fresh.json"));
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    const auto replayed = runGame("--headless --replay " + path("later.rec") + " --dump-state " + path("replayed.json"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    // If these two hashes were equal, the comparisons below would pass even for a replay that
    // ignored the stored settings.
    ASSERT_NE(dump("fresh.json")["hash"], dump("played.json")["hash"]) << "the fixture does not tell the two starts apart";
    // Comes before the hash because a difference here shows which stored key was not carried over.
    EXPECT_EQ(dump("replayed.json")["prefs"], dump("played.json")["prefs"]);
    EXPECT_EQ(dump("replayed.json")["hash"], dump("played.json")["hash"]);
}

TEST_F(RecordReplayTest, AReplayLeavesThePlayersOwnDataAlone) {
    ASSERT_EQ(runGame("--headless --data-dir " + path("data") + " --frames 10 --record " + path("r.rec")).exitCode, 0);
    // Has to exist before the run: the game needs a place for temporary files, and is_empty throws
    // on a missing folder. "xdg" is deliberately not created, so its mere existence afterwards
    // proves a write.
    fs::create_directories(dir / "tmp");
    // Without --data-dir the game has to pick a folder itself. The two variables move both
    // candidates, the player's data and the temporary folder, to where the test can look.
    const auto replayed =
        runGameWithEnv("XDG_DATA_HOME=" + path("xdg") + " TMPDIR=" + path("tmp"), "--headless --replay " + path("r.rec"));
    ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
    EXPECT_FALSE(fs::exists(dir / "xdg")) << "the replay wrote into the player's folder";
    EXPECT_TRUE(fs::is_empty(dir / "tmp")) << "the replay's own folder was left behind";
}

TEST_F(RecordReplayTest, ABrokenRecordingStopsTheRunNamingTheFileAndLine) {
    struct Case {
        std::string text;
        std::string mentions;
        const char* name;
    };
    const std::string head = "flipline-recording 1\nseed 1\nscene 2\nscreen 1280 720\nframes\n";
    const Case cases[] = {
        {head + "4 key-down Up\n", "bad.rec:7: expected 'end FRAME'", "cut short"},
        {head + "4 key-dwn Up\nend 9\n", "bad.rec:6: expected an event", "a misspelt event"},
        {"flipline-recording 1\nseed 1\nscene 2\nscreen 1280 720\nflag --data-dir /home\nframes\nend 1\n",
         "flag --data-dir is not one a recording may set", "a flag outside the start"},
        {"flipline-recording 1\nseed 1\nscene 2\nscreen 1280 720\nstate GameManager.isRespawn 3\nframes\nend 1\n",
         "start value GameManager.isRespawn expects true or false", "a start value of the wrong kind"},
    };
    for (const Case& c : cases) {
        const auto run = runGame("--headless --replay " + file("bad.rec", c.text));
        // Any code but 0 will do: the test is about the message, not about which failure code is
        // used.
        EXPECT_NE(run.exitCode, 0) << c.name;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.name << ":\n" << run.output;
        // Checked apart from `mentions`, because the texts expected in the last two cases do not
        // contain the file's name.
        EXPECT_NE(run.output.find("bad.rec"), std::string::npos) << c.name << ":\n" << run.output;
    }
    const auto missing = runGame("--headless --replay " + path("none.rec"));
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("none.rec: cannot be read"), std::string::npos) << missing.output;
}

} // namespace
