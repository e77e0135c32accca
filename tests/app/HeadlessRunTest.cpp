// Runs the real binary the way acceptance checks and the ride bot do.
#include "game/state/SceneIndex.h"
#include "tests/support/GameProcess.h"
#include "tests/support/ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using test_support::runGame;
using test_support::runGameWithEnv;
using RunResult = test_support::GameRun;

// GoogleTest builds a new fixture for each test, so each test works in a scratch folder of its
// own. Within one test the folder is shared by all its cases, so a loop whose cases must not see
// each other's files has to clear them itself.
class HeadlessRunTest : public ::testing::Test {
protected:
    std::string writeScript(const std::string& text) {
        // The name is fixed: a second call in the same test overwrites the first script, and the
        // expected error texts ("script.txt:2: ...") rely on it.
        const fs::path file = dir / "script.txt";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the game is started to read it.
        std::ofstream(file) << text;
        return file.string();
    }
    test_support::ScratchFolder dir{"run"};
};

TEST_F(HeadlessRunTest, ScriptRunsAndDumpHasTheContractFields) {
    const fs::path data = dir / "new" / "data"; // missing: the game creates it
    const std::string script = writeScript("frames 5\nwait 0.25\ndump " + (dir / "mid.json").string() + "\n");
    RunResult run = runGame("--headless --data-dir " + data.string() + " --script " + script + " --now 2027-01-05T10:00 --dump-state " +
                            (dir / "end.json").string());
    // Stop here on a failed run: the dump may be missing then, and parsing it would throw an error
    // that hides the game's own output.
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(fs::exists(data / "prefs.sqlite"));
    nlohmann::json dump = nlohmann::json::parse(std::ifstream(dir / "end.json"));
    for (const char* field : {"frame", "time", "scene", "timeScale", "prefs", "active", "log", "device"}) {
        EXPECT_TRUE(dump.contains(field)) << field;
    }
    EXPECT_EQ(dump["scene"], SceneIndex::Splash);
    // The script asks for 5 frames and then 0.25 s, which at 60 game frames a second is 15 more: 5
    // + 15 = 20. It is a lower bound, so extra frames around the script do no harm.
    EXPECT_GE(dump["frame"].get<int>(), 20);
    EXPECT_TRUE(fs::exists(dir / "mid.json"));
    EXPECT_EQ(run.output.find("\n\n"), std::string::npos) << "an empty line in the log:\n" << run.output;
}

TEST_F(HeadlessRunTest, ScreenshotsNeedAWindowAndWorkOffscreen) {
    // SDL's offscreen driver draws with llvmpipe and no display at all.
    const std::string data = " --data-dir " + (dir / "data").string();
    const fs::path shot = dir / "frame.png";
    RunResult windowed = runGameWithEnv("SDL_VIDEODRIVER=offscreen", data + " --frames 10 --screenshot " + shot.string());
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    ASSERT_TRUE(fs::exists(shot));
    std::ifstream png(shot, std::ios::binary);
    // A PNG starts with a byte that is not text, followed by the letters P, N, G, hence the three
    // characters from index 1. The zeros make a file that is too short compare unequal.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");

    // `data` begins with a space, so it can be appended here as well as lead the arguments above.
    // The refusal exits with 1, while the flag errors in BadInputGetsOneClearMessageAndAnExitCode
    // exit with 2.
    RunResult headless = runGame("--headless --frames 3 --screenshot " + (dir / "no.png").string() + data);
    EXPECT_EQ(headless.exitCode, 1);
    EXPECT_NE(headless.output.find("screenshots need the window"), std::string::npos) << headless.output;
}

TEST_F(HeadlessRunTest, ScriptScreenshotsAreTakenToTheLastLineOrFailTheRun) {
    struct Case {
        std::string script;
        // Also decides whether the picture must exist afterwards: 0 means it does, anything else
        // that it does not.
        int exitCode;
        std::string mentions;
        const char* name;
    };
    const fs::path shot = dir / "shot.png";
    // Nothing creates this parent folder, so the write fails for any user, even one whose rights
    // would get past a read-only folder.
    const fs::path unwritable = dir / "no-such-folder" / "shot.png";
    const Case cases[] = {
        {"screenshot " + shot.string() + "\n", 0, "screenshot written", "the last line"},
        {"frames 2\nscreenshot " + shot.string() + "\nquit\n", 0, "screenshot written", "just before quit"},
        {"screenshot " + unwritable.string() + "\nframes 5\n", 1, "script.txt:1:", "a file that cannot be written"},
    };
    for (const Case& c : cases) {
        // The cases share one picture path. A file left by the case before would let this one pass
        // without writing anything, and would fail the case that must leave none.
        fs::remove(shot);
        RunResult run = runGameWithEnv("SDL_VIDEODRIVER=offscreen",
                                       "--data-dir " + (dir / "data").string() + " --script " + writeScript(c.script));
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.name << "\n" << run.output;
        EXPECT_EQ(fs::exists(shot), c.exitCode == 0) << c.name;
    }
}

// Width and height of a PNG file, from its header.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream png(file, std::ios::binary);
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    // The 8-byte signature, the 4-byte chunk length and the 4 letters of the chunk type come
    // first, so the width sits at byte 16 and the height at byte 20, highest byte first. A height
    // of 720 is stored as 00 00 02 D0: 2 << 8 is 512, plus 208. The bytes must be unsigned, or D0
    // would count as -48. A missing or short file leaves zeros, which match no expected size.
    auto big = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {big(16), big(20)};
}

TEST_F(HeadlessRunTest, TheWindowOpensAtTheSizeOfTheLastRunAndKeepsIt) {
    struct Case {
        std::string before; // window.json before the run; "" for none
        // Expected size of the screenshot; {-1, -1} leaves it unchecked, as in the fullscreen
        // case, where window.json alone is compared.
        std::pair<int, int> frame;
        nlohmann::json after;
        bool warned;
        const char* name;
    };
    const nlohmann::json defaults = {{"version", 1}, {"width", 1280}, {"height", 720}, {"fullscreen", false}};
    const Case cases[] = {
        {"", {1280, 720}, defaults, false, "a first run writes the defaults"},
        {R"({"version": 1, "width": 1024, "height": 768, "fullscreen": false})", {1024, 768},
         {{"version", 1}, {"width", 1024}, {"height", 768}, {"fullscreen", false}}, false, "a remembered size"},
        {R"({"version": 1, "width": 800, "height": 600, "fullscreen": true})", {-1, -1},
         {{"version", 1}, {"width", 800}, {"height", 600}, {"fullscreen", true}}, false,
         "fullscreen keeps the size to come back to"},
        {"{not json", {1280, 720}, defaults, true, "a bad file: one message and the defaults"},
    };
    const fs::path data = dir / "data";
    const fs::path shot = dir / "frame.png";
    for (const Case& c : cases) {
        // Window settings written by one case must not reach the next. The folder is made again at
        // once because window.json has to lie in it before the game starts.
        fs::remove_all(data);
        fs::create_directories(data);
        if (!c.before.empty()) std::ofstream(data / "window.json") << c.before;
        RunResult run = runGameWithEnv("SDL_VIDEODRIVER=offscreen", "--frames 3 --data-dir " + data.string() +
                                                                        " --screenshot " + shot.string() +
                                                                        " --dump-state " + (dir / "end.json").string());
        ASSERT_EQ(run.exitCode, 0) << c.name << "\n" << run.output;
        if (c.frame.first > 0) {
            EXPECT_EQ(pngSize(shot), c.frame) << c.name;
        }
        // With exceptions turned off, a file that is not JSON parses to a discarded value that
        // equals nothing, so the failure names the case instead of ending the loop. For the "{not
        // json" case this also shows that the run replaced the bad file with the defaults.
        EXPECT_EQ(nlohmann::json::parse(std::ifstream(data / "window.json"), nullptr, false), c.after) << c.name;
        // Comparing the two truth values catches both a warning that is missing and one that
        // nobody expected.
        EXPECT_EQ(run.output.find("window settings") != std::string::npos, c.warned) << c.name << "\n" << run.output;
        const nlohmann::json prefs = nlohmann::json::parse(std::ifstream(dir / "end.json"))["prefs"];
        for (const auto& [key, value] : prefs.items()) {
            // Leaving out the first letter finds both "Window" and "window" in a key.
            EXPECT_EQ(key.find("indow"), std::string::npos) << c.name << ": the stored game settings stay the game's";
        }
    }
}

TEST_F(HeadlessRunTest, WithoutADisplayThePlayCommandOffersTheHeadlessDemo) {
    RunResult run = runGameWithEnv("SDL_VIDEODRIVER=offscreen", "--frames 5 --data-dir " + (dir / "data").string());
    // Having no display is not a failure: the run still ends with 0, and the hint is only printed.
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("no display"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("headless demo"), std::string::npos) << run.output;
}

TEST_F(HeadlessRunTest, BadInputGetsOneClearMessageAndAnExitCode) {
    struct Case {
        std::string args;
        int exitCode;
        std::string mentions;
    };
    const std::string badScript = writeScript("frames 1\nkey down Upp\n");
    // A plain file where a folder is expected: "plain-file/sub" cannot be created beneath it.
    const fs::path notAFolder = dir / "plain-file";
    std::ofstream(notAFolder) << "x";
    // Wrong flags and unusable scripts end with 2. The last case ends with 0: when the data folder
    // cannot be made, the game reports it and still plays its frames.
    const Case cases[] = {
        {"--headless --frobnicate", 2, "unknown flag '--frobnicate'"},
        {"--headless --scene 9", 2, "--scene"},
        {"--headless --frames 1 --data-dir " + (dir / "ads-data").string() + " --ads rewardedFil=false", 2,
         "unknown ads option 'rewardedFil'"},
        {"--headless --data-dir " + (dir / "d").string() + " --script " + badScript, 2, "script.txt:2: unknown key name 'Upp'"},
        {"--headless --data-dir " + (dir / "d").string() + " --script " + (dir / "none.txt").string(), 2,
         "cannot read the script file"},
        {"--headless --frames 3 --data-dir " + (notAFolder / "sub").string(), 0, "cannot be created"},
    };
    for (const Case& c : cases) {
        RunResult run = runGame(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
    }
    // Only the misspelt ads case names this folder. Another case using it could create it and make
    // this check fail for the wrong reason.
    EXPECT_FALSE(fs::exists(dir / "ads-data")) << "a bad flag must stop the run before the data folder is made";
}

} // namespace
