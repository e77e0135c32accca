// Whole-file writes that a kill cannot leave half done, and children started without a shell.
#include "platform/device/AtomicFile.h"
#include "platform/device/ChildProcess.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/TextFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using test_support::readText;

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    test_support::ScratchFolder dir{"atomic"};
};

// Two versions big enough that a write takes many system calls' worth of time.
std::string version(char fill) { return std::string(size_t(4) << 20, fill) + "\nend\n"; }

TEST_F(AtomicFileTest, AKillAtAnyMomentLeavesTheOldFileOrTheNewOneWhole) {
    const fs::path file = dir / "best.ride";
    const std::string a = version('a'), b = version('b');
    std::string error;
    // Puts a whole version in place first, so even the earliest kill has an old file to leave
    // behind.
    ASSERT_TRUE(engine::AtomicFile::write(file, a, error)) << error;
    // A writer swapping the two versions as fast as it can, killed at spread-out moments.
    int killed = 0;
    for (int point = 0; point < 40; ++point) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        // The child process never leaves this loop, so it cannot return into the test framework
        // and run the remaining tests a second time.
        if (writer == 0) {
            std::string e;
            for (int i = 0;; ++i) engine::AtomicFile::write(file, i % 2 ? a : b, e);
        }
        // Delays run from 0.5 ms at point 0 to about 29.2 ms at point 39, so kills land in
        // different stages of a write.
        std::this_thread::sleep_for(std::chrono::microseconds(500 + point * 737));
        ::kill(writer, SIGKILL);
        // Waiting for the writer to be gone comes before reading; otherwise it might still replace
        // the file during the check.
        int status = 0;
        ::waitpid(writer, &status, 0);
        killed += WIFSIGNALED(status) ? 1 : 0;
        const std::string now = readText(file);
        ASSERT_TRUE(now == a || now == b) << "kill " << point << " left " << now.size() << " bytes that are neither version";
    }
    // A writer that ended in some other way would not have tested an interrupted write, so every
    // one must have died by signal.
    EXPECT_EQ(killed, 40);
    // What the killed writers left behind is theirs alone and is cleared.
    engine::AtomicFile::removeLeftovers(dir);
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_EQ(entry.path().filename(), "best.ride");
}

TEST_F(AtomicFileTest, AWriteThatCannotHappenLeavesTheOldFileAndSaysWhere) {
    const fs::path file = dir / "best.ride";
    std::string error;
    ASSERT_TRUE(engine::AtomicFile::write(file, "old\n", error)) << error;
    // Missing folders are not created on the way; the write fails and the error names the path.
    EXPECT_FALSE(engine::AtomicFile::write(dir / "no-such-folder" / "best.ride", "new\n", error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos) << error;
    // A folder in the file's place cannot be replaced by a file.
    fs::create_directories(dir / "taken");
    // With something inside, the folder could not be cleared away by a plain removal of an empty
    // directory either.
    fs::create_directories(dir / "taken" / "inside");
    EXPECT_FALSE(engine::AtomicFile::write(dir / "taken", "new\n", error));
    EXPECT_NE(error.find("taken"), std::string::npos) << error;
    EXPECT_EQ(readText(file), "old\n");
    for (const auto& entry : fs::directory_iterator(dir)) {
        // rfind from position 0 returns 0 only when the name starts with the prefix, so this
        // demands that failed writes leave no temporary file.
        EXPECT_NE(entry.path().filename().string().rfind(engine::AtomicFile::kTempPrefix, 0), 0u) << entry.path();
    }
}

TEST_F(AtomicFileTest, AChildGetsItsArgumentsAsTheyAreWithNoShellBetween) {
    const fs::path out = dir / "out.txt";
    // A shell would run the part in $( ) and the command after the semicolon, creating ran and
    // ran2. Their absence, and the text coming back unchanged, show that none was involved.
    const std::string sneaky = "$(touch " + (dir / "ran").string() + "); echo hi > " + (dir / "ran2").string();
    engine::ChildProcess child;
    std::string error;
    // The first list entry is the program's own name, argv[0], so echo prints only the second.
    ASSERT_TRUE(child.start("/bin/echo", {"echo", sneaky}, out, error)) << error;
    const std::optional<int> code = child.wait(std::chrono::seconds(30));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0);
    EXPECT_EQ(readText(out), sneaky + "\n");
    EXPECT_FALSE(fs::exists(dir / "ran"));
    EXPECT_FALSE(fs::exists(dir / "ran2"));
}

TEST_F(AtomicFileTest, AChildIsPolledWithoutWaitingAndKilledWithItsHandle) {
    engine::ChildProcess child;
    std::string error;
    ASSERT_TRUE(child.start("/bin/sleep", {"sleep", "30"}, dir / "out.txt", error)) << error;
    const auto before = std::chrono::steady_clock::now();
    EXPECT_FALSE(child.poll().has_value());
    // The child sleeps for 30 s, so a limit of 5 s tells a blocking poll from a merely slow
    // machine.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5)) << "poll waited";
    // Read before the kill, while the handle still refers to a running child.
    const pid_t pid = child.pid();
    child.kill();
    EXPECT_FALSE(child.running());
    // Signal 0 delivers nothing and only asks whether the process exists. An ended child that
    // nobody has waited for still exists, so kill() must also have reaped it.
    EXPECT_NE(::kill(pid, 0), 0) << "the child still runs";

    const std::pair<const char*, int> exits[] = {{"/bin/true", 0}, {"/bin/false", 1}};
    for (const auto& [program, expected] : exits) {
        engine::ChildProcess c;
        ASSERT_TRUE(c.start(program, {program}, dir / "out.txt", error)) << error;
        // An empty result never equals a number, so a timeout fails here as well as a wrong exit
        // code.
        EXPECT_EQ(c.wait(std::chrono::seconds(30)), expected) << program;
    }
    engine::ChildProcess missing;
    // A program that does not exist must fail in start itself, not show up later as an exit code.
    EXPECT_FALSE(missing.start(dir / "no-such-program", {"x"}, dir / "out.txt", error));
    EXPECT_NE(error.find("no-such-program"), std::string::npos) << error;
}

} // namespace
