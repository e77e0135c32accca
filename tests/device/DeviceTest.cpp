/*
 * Exercises the device layer: opening web addresses, the persistent device id, test overrides and
 * the state dump. Device, Clock and Log hold static state shared by the whole process, so the
 * fixture resets it around each test, and a reset followed by another open of the same folder
 * plays the part of a second run. The id tests drive both Device and the id file functions under
 * it, with real files in a temporary folder and real write failures. Address launching is observed
 * through a script placed first on PATH.
 */
#include "platform/core/Log.h"
#include "platform/device/Clock.h"
#include "platform/device/Device.h"
#include "platform/device/DeviceId.h"
#include "tests/prefs/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <signal.h>
#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace engine;
using flipline_test::readFile;
using flipline_test::TempDir;
using flipline_test::writeFile;

class DeviceTest : public ::testing::Test {
protected:
    // The log is emptied here because the tests search it for messages, and a line left by an
    // earlier test could satisfy them.
    void SetUp() override {
        Log::setEcho(false);
        Log::clear();
        Device::reset();
    }
    void TearDown() override {
        // Clock overrides outlive a test unless cleared, and tests such as the dump one set a
        // fixed time.
        Device::reset();
        Clock::clearOverride();
    }
    TempDir dir_;
};

namespace {

// Shared by two tests: one checks the refusal and its log line, the other that no program is
// started for these.
const char* kRefused[] = {
    "file:///etc/passwd",
    "javascript:alert(1)",
    "; rm -rf ~",
    "https://example.com; rm -rf ~", // a space: never part of an address
    "http://",
    "https:///path-without-host",
    "ftp://example.com/file",
    "mailto:someone@example.com",
    "data:text/html,<script>alert(1)</script>",
    "http:/example.com",
    "--help",
    "",
    "https://example.com/\nInjected log line",
    "https://example.com/\ttab",
};

// A stand-in xdg-open that records how many arguments it got and the first one.
std::filesystem::path installFakeOpener(const std::filesystem::path& dir) {
    std::filesystem::path script = dir / "xdg-open";
    // After C++ unescaping the shell sees a printf of the argument count, a newline and the first
    // argument, with no newline at the end. One argument x is therefore recorded as 1, a line
    // break and x.
    writeFile(script, "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"$FLIPLINE_FAKE_OPEN_LOG\"\n");
    // A newly written file has no execute permission, and without it the script could not be
    // started.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

} // namespace

TEST_F(DeviceTest, OnlyHttpAndHttpsAddressesAreAccepted) {
    for (const char* url : kRefused) {
        Log::clear();
        EXPECT_FALSE(Device::openUrl(url)) << url;
        EXPECT_TRUE(Log::contains("refused to open")) << url;
        EXPECT_FALSE(Log::contains("\nInjected")) << "the address is quoted in the log";
    }
    EXPECT_TRUE(Device::openedUrls().empty());
    for (const char* url : {"https://example.com", "HTTP://Example.com/a?b=1#c", "http://user@host:8080/x"}) {
        EXPECT_TRUE(Device::openUrl(url)) << url;
    }
    EXPECT_EQ(Device::openedUrls().size(), 3u);
}

TEST_F(DeviceTest, LaunchPassesTheAddressAsOneArgumentWithoutAShell) {
    std::filesystem::path bin = dir_.path() / "bin";
    std::filesystem::create_directories(bin);
    installFakeOpener(bin);
    std::filesystem::path record = dir_.path() / "opened.txt";
    // Copied into a string because the pointer from getenv may stop being valid once setenv
    // changes the variable.
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The folder goes in front so the script is found before an installed xdg-open; the old value
    // stays behind it for other programs.
    setenv("PATH", (bin.string() + ":" + oldPath).c_str(), 1);
    setenv("FLIPLINE_FAKE_OPEN_LOG", record.c_str(), 1);
    Device::setUrlLaunch(UrlLaunch::Launch);

    for (const char* url : kRefused) Device::openUrl(url);
    // Absence of the record proves something only after launches have ended; a child still
    // starting could write it later.
    Device::waitForLaunches();
    EXPECT_FALSE(std::filesystem::exists(record)) << "a refused address starts nothing";

    // A shell would end the command at the semicolon and run touch. The IFS variable stands in for
    // the space, since a literal space would get the address refused before any launch.
    const std::string tricky = "https://example.com/?a=1;touch${IFS}" + (dir_.path() / "pwned").string() +
                               "&b=$(id)|`id`'\"";
    EXPECT_TRUE(Device::openUrl(tricky));
    Device::waitForLaunches();
    // PATH belongs to the whole process, so it is put back before the checks.
    setenv("PATH", oldPath.c_str(), 1);
    // The leading 1 is the argument count; the rest must match byte for byte, which shows nothing
    // was expanded or split.
    EXPECT_EQ(readFile(record), "1\n" + tricky);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "pwned"));
}

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKept) {
    Device::open(dir_.path());
    std::string id = Device::deviceId();
    EXPECT_TRUE(isDeviceId(id)) << id;
    // Drops the id held in memory, so the next open has to get it from the folder.
    Device::reset();
    Device::open(dir_.path());
    EXPECT_EQ(Device::deviceId(), id);

    TempDir other;
    EXPECT_NE(loadOrCreateDeviceId(other.path()), id);
}

TEST_F(DeviceTest, DamagedIdFileGetsANewIdAndALogLine) {
    // The cases surround the valid form: 31 and 33 characters miss the length of 32, and capitals
    // are refused even at the right length. The last one is 32 zero bytes, built with a count
    // because a literal would end at the first.
    const std::string damaged[] = {"", "not an id", std::string(31, 'a'), std::string(32, 'A'), std::string(33, 'a'),
                                   std::string(32, '\0')};
    std::filesystem::path file = dir_.path() / "device-id";
    for (const std::string& bytes : damaged) {
        writeFile(file, bytes);
        // Cleared for each case, otherwise the line logged for the previous file would satisfy the
        // check.
        Log::clear();
        std::string id = loadOrCreateDeviceId(dir_.path());
        EXPECT_TRUE(isDeviceId(id));
        EXPECT_TRUE(Log::contains(file.string())) << bytes;
        EXPECT_EQ(loadOrCreateDeviceId(dir_.path()), id) << "the new id is the one kept";
    }
}

namespace {

// Ways a disk refuses the id file, each lifted again by `unblock`; all of them work as root.
struct RefusedIdCase {
    const char* name;
    // The returned folder need not exist yet; the id code is expected to create it once it can.
    std::function<std::filesystem::path(const std::filesystem::path& root)> block; // returns the data folder
    std::function<void(const std::filesystem::path& root)> unblock;
};

// Shared by the block and unblock functions of the file size case, which capture nothing and have
// no other way to pass the old limit on.
rlimit g_savedFileLimit{};

std::vector<RefusedIdCase> refusedIdCases() {
    return {
        {"data folder path runs through a file",
         [](const std::filesystem::path& root) {
             // No folder can be created beneath a regular file, so the data path stays impossible
             // until the file is removed.
             writeFile(root / "blocker", "x");
             return root / "blocker" / "data";
         },
         [](const std::filesystem::path& root) { std::filesystem::remove(root / "blocker"); }},
        {"a folder where the id file should be",
         [](const std::filesystem::path& root) {
             std::filesystem::create_directories(root / "data" / "device-id");
             return root / "data";
         },
         [](const std::filesystem::path& root) { std::filesystem::remove(root / "data" / "device-id"); }},
        {"full disk (file size limit of 0 bytes)",
         [](const std::filesystem::path& root) {
             // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignoring
             // it first turns the write into an ordinary error.
             signal(SIGXFSZ, SIG_IGN);
             getrlimit(RLIMIT_FSIZE, &g_savedFileLimit);
             rlimit none = g_savedFileLimit;
             // Lowers just the soft limit; the hard one stays, so a process without privileges can
             // raise it again.
             none.rlim_cur = 0;
             setrlimit(RLIMIT_FSIZE, &none);
             return root / "data";
         },
         [](const std::filesystem::path&) {
             // The limit goes back before the signal's default action does, so no write in between
             // can end the process.
             setrlimit(RLIMIT_FSIZE, &g_savedFileLimit);
             signal(SIGXFSZ, SIG_DFL);
         }},
    };
}

} // namespace

TEST_F(DeviceTest, RefusedIdIsKeptForTheRunAndSavedAtALaterUse) {
    for (const RefusedIdCase& c : refusedIdCases()) {
        SCOPED_TRACE(c.name);
        TempDir root;
        Device::reset();
        Log::clear();
        std::filesystem::path dir = c.block(root.path());
        Device::open(dir);
        std::string id = Device::deviceId();
        std::string idWhileRefused = Device::deviceId();
        // Lifted before any check, because a limit of 0 bytes would also stop failure messages
        // going to a redirected file.
        c.unblock(root.path());

        EXPECT_TRUE(isDeviceId(id)) << id;
        EXPECT_EQ(idWhileRefused, id);
        EXPECT_TRUE(Log::contains("cannot write " + deviceIdFile(dir).string()));
        // Removing the obstacle saves nothing by itself; the deviceId call on the next line makes
        // the new attempt.
        EXPECT_FALSE(readDeviceId(dir).has_value());
        EXPECT_EQ(Device::deviceId(), id);
        EXPECT_EQ(readDeviceId(dir), id) << "the next use after the disk has room saves it";
        EXPECT_TRUE(Log::contains("saved the device id to " + deviceIdFile(dir).string()));
        Device::reset();
        Device::open(dir);
        EXPECT_EQ(Device::deviceId(), id) << "the next run finds the same id";
    }
}

// A second run of the game saved its own id while ours was refused: the file keeps
// the saved one and this run goes on with its own, once told.
TEST_F(DeviceTest, RefusedIdNeverOverwritesAnIdAnotherRunSaved) {
    writeFile(dir_.path() / "blocker", "x");
    std::filesystem::path dir = dir_.path() / "blocker" / "data";
    Device::open(dir);
    std::string id = Device::deviceId();
    std::filesystem::remove(dir_.path() / "blocker");
    const std::string other(32, 'a');
    // Removing the blocker took the whole data path away, so this write also has to create the
    // folder.
    ASSERT_TRUE(writeDeviceId(dir, other));
    EXPECT_EQ(Device::deviceId(), id);
    EXPECT_EQ(readDeviceId(dir), other);
    EXPECT_TRUE(Log::contains("now holds another run's id"));
    Log::clear();
    EXPECT_EQ(Device::deviceId(), id);
    EXPECT_FALSE(Log::contains("another run")) << "said once";
}

TEST_F(DeviceTest, OverridesAndRecordsShowInTheDump) {
    Clock::overrideNow({2027, 1, 5, 10, 0, 0});
    Device::open(dir_.path());
    Device::overrideOsLevel(28);
    Device::overrideMemoryMb(3000);
    Device::vibrate();
    // 61 seconds carry 10:00:00 to 10:01:01, crossing a minute, so the last vibration differs from
    // the first.
    Clock::advance(61);
    Device::vibrate();
    Device::requestStoreReview();
    Device::quit();
    Device::openUrl("https://example.com/policy");

    nlohmann::json dump = Device::dump();
    EXPECT_EQ(dump["osLevel"], 28);
    EXPECT_EQ(dump["memoryMb"], 3000);
    EXPECT_EQ(dump["vibrations"], 2);
    EXPECT_EQ(dump["lastVibration"], "2027-01-05T10:01:01");
    EXPECT_EQ(dump["storeReviews"], 1);
    EXPECT_EQ(dump["quitRequested"], true);
    EXPECT_EQ(dump["openedUrls"], nlohmann::json::array({"https://example.com/policy"}));
    EXPECT_EQ(dump["deviceId"], Device::deviceId());
    EXPECT_EQ(dump["now"], "2027-01-05T10:01:01");
    EXPECT_TRUE(Log::contains("store review"));
}

// These come from the machine running the test, so only loose bounds can be checked.
TEST_F(DeviceTest, RealValuesWithoutOverrides) {
    EXPECT_GT(Device::osLevel(), 0) << "this kernel's release did not map to a level";
    EXPECT_GT(Device::memoryMb(), 0);
    EXPECT_FALSE(Device::deviceName().empty());
    EXPECT_FALSE(Device::quitRequested());
}
