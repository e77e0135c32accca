/*
 * These tests make the settings store unable to write, by blocking its folder or capping the file
 * size, and check that it goes on serving values from memory and saves them once there is room.
 * Each outage runs in the same order: block, write and expect a refusal, read the values back,
 * lift the block, then retry and reopen. The settings are process-wide state, so they are closed
 * before another folder is used. Results taken under a file-size limit are held in locals and
 * judged after the limit is lifted.
 */
#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/Unprivileged.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <functional>

using engine::Log;
using engine::Prefs;
using flipline_test::PrefsFixture;

namespace {

// One way of making the data folder unwritable. Both functions get the same root, and unblock has
// to undo enough of block for a retry to save into the folder that block returned.
struct OutageCase {
    const char* name;
    bool needsNonRoot; // root writes through permission bits: run by an unprivileged user
    std::function<std::filesystem::path(const std::filesystem::path& root)> block; // returns the data folder
    std::function<void(const std::filesystem::path& root)> unblock;
};

std::vector<OutageCase> outageCases() {
    return {
        {"data folder path runs through a file", false,
         [](const std::filesystem::path& root) {
             // A regular file stands where a parent folder is needed, so creating the data folder
             // fails for root too, and this case needs no change of user.
             flipline_test::writeFile(root / "blocker", "x");
             return root / "blocker" / "data";
         },
         [](const std::filesystem::path& root) { std::filesystem::remove(root / "blocker"); }},
        {"write-protected data folder", true,
         [](const std::filesystem::path& root) {
             std::filesystem::create_directories(root / "data");
             // Without the write bit no file can be created inside, while read and execute still
             // let the folder be listed and entered.
             std::filesystem::permissions(root / "data", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_exec);
             return root / "data";
         },
         [](const std::filesystem::path& root) {
             std::filesystem::permissions(root / "data", std::filesystem::perms::owner_all);
         }},
        {"write-protected folder and file holding saved values", true,
         [](const std::filesystem::path& root) {
             std::filesystem::path dir = root / "data";
             // The value is saved and the file closed while writing is still allowed; checkOutage
             // later expects this 7 to be served from the read-only file.
             Prefs::open(dir);
             Prefs::setInt("Levels", 7);
             Prefs::close();
             // Both are protected because the write-ahead log is a separate file in the same
             // folder.
             std::filesystem::permissions(dir / "prefs.sqlite", std::filesystem::perms::owner_read);
             std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
             return dir;
         },
         [](const std::filesystem::path& root) {
             std::filesystem::permissions(root / "data", std::filesystem::perms::owner_all);
             std::filesystem::permissions(root / "data" / "prefs.sqlite", std::filesystem::perms::owner_all);
         }},
    };
}

// The whole outage story for one case, from blocking the folder to reading the
// values back after it was unblocked.
void checkOutage(const OutageCase& c, const std::filesystem::path& root) {
    std::filesystem::path dir = c.block(root);
    // The block step may itself have opened the settings, so the log is emptied here to leave just
    // the messages of the outage for the checks below.
    Log::clear();

    // Taken before the open attempt, and true just for the case that saved a value first. A path
    // running through a regular file counts as not found, so exists returns false instead of
    // throwing.
    bool hadFile = std::filesystem::exists(dir / "prefs.sqlite");
    // A false result means that nothing can be saved, not that the settings are unusable: the
    // reads and writes below still work.
    EXPECT_FALSE(Prefs::open(dir));
    if (hadFile) {
        EXPECT_EQ(Prefs::getInt("Levels"), 7) << "saved values are still served";
    }
    EXPECT_TRUE(Log::contains("cannot save to " + (dir / "prefs.sqlite").string()));
    EXPECT_FALSE(Prefs::setInt("Coins", 250));
    EXPECT_FALSE(Prefs::setString("FirstLogin", "01/05/2027"));
    EXPECT_EQ(Prefs::getInt("Coins"), 250);
    EXPECT_EQ(Prefs::getString("FirstLogin"), "01/05/2027");
    // Two distinct keys were refused, so two are pending; a value that came from the file, such as
    // Levels, does not count.
    EXPECT_EQ(Prefs::pendingCount(), 2u);
    // A failed retry must leave both values pending, or the retry after unblocking would have
    // nothing to save.
    EXPECT_FALSE(Prefs::retryPending());

    c.unblock(root);
    EXPECT_TRUE(Prefs::retryPending());
    EXPECT_EQ(Prefs::pendingCount(), 0u);
    EXPECT_TRUE(Log::contains("saved 2 pending values"));
    // Closing drops the copy in memory, so the reads after the next open show what reached the
    // file.
    Prefs::close();
    ASSERT_TRUE(Prefs::open(dir));
    EXPECT_EQ(Prefs::getInt("Coins"), 250);
    EXPECT_EQ(Prefs::getString("FirstLogin"), "01/05/2027");
    Prefs::close();
}

} // namespace

TEST_F(PrefsFixture, UnwritableFolderKeepsValuesInMemoryAndRetriesLater) {
    std::vector<std::string> notRun;
    for (const OutageCase& c : outageCases()) {
        SCOPED_TRACE(c.name);
        // A new root for each case keeps one case's files and permission bits away from the next.
        flipline_test::TempDir root;
        // Cases that also block root run in this process whoever the user is; the permission cases
        // do so just when the user is not root.
        if (!c.needsNonRoot || geteuid() != 0) {
            checkOutage(c, root.path());
            continue;
        }
        std::string why;
        // The body runs in a forked child, so its failed expectations are not recorded in this
        // process. The outcome is all that comes back, and Failed has to be turned into a failure
        // here.
        switch (flipline_test::runAsUnprivilegedUser(root.path(), [&] { checkOutage(c, root.path()); }, why)) {
        case flipline_test::ChildOutcome::Passed: break;
        case flipline_test::ChildOutcome::Failed: ADD_FAILURE() << "the unprivileged child failed (its messages are above)"; break;
        case flipline_test::ChildOutcome::NotRun: notRun.push_back(std::string(c.name) + ": " + why); break;
        }
    }
    // Skipping leaves the test at once, so it waits until each case has had its turn. Failures
    // recorded earlier still make the test fail.
    if (!notRun.empty()) {
        std::string all;
        for (const std::string& line : notRun) all += "\n  " + line;
        GTEST_SKIP() << "running as root and cannot drop to an unprivileged user, so these cases did not run:" << all;
    }
}

// A full disk is made with the file-size limit: writes past it fail with EFBIG.
TEST_F(PrefsFixture, FullDiskKeepsTheWritePendingUntilThereIsRoom) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    ASSERT_TRUE(Prefs::setInt("Coins", 100));
    const std::string big(256 * 1024, 'x');

    // By default SIGXFSZ ends the process; when it is ignored, the oversized write returns an
    // error that the settings can handle.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // The log may grow by 4096 bytes, far less than the 262144 of the big value. Lowering the soft
    // limit alone lets an unprivileged process raise it again afterwards.
    tight.rlim_cur = std::filesystem::file_size(dataDir() / "prefs.sqlite-wal") + 4096;
    setrlimit(RLIMIT_FSIZE, &tight);
    bool savedWhileFull = Prefs::setString("Big", big);
    bool retriedWhileFull = Prefs::retryPending();
    // The limit covers each file this process writes, so it is lifted before the expectations,
    // which may print to a redirected output file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(savedWhileFull);
    EXPECT_FALSE(retriedWhileFull);
    EXPECT_TRUE(Log::contains("cannot save to " + prefsFile().string()));
    EXPECT_EQ(Prefs::getString("Big"), big);
    EXPECT_EQ(Prefs::getInt("Coins"), 100);
    EXPECT_TRUE(Prefs::setInt("Coins", 101)); // the next write takes the pending one along
    EXPECT_EQ(Prefs::pendingCount(), 0u);
    reopen();
    EXPECT_EQ(Prefs::getString("Big"), big);
    EXPECT_EQ(Prefs::getInt("Coins"), 101);
}

// A batch that cannot be committed is pending as a whole: served from memory,
// none of it on disk (a kill now loses all of it, never a part), and it goes
// out whole once there is room.
TEST_F(PrefsFixture, BatchOnAFullDiskIsPendingWholeAndSavedWholeLater) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    ASSERT_TRUE(Prefs::setInt("Levels", 3));
    engine::PrefsBatch batch;
    // Just the middle value is too large for the room left; the two small ones show whether a
    // batch is ever split.
    batch.setInt("StartFirstGame", 1).setString("Big", std::string(256 * 1024, 'x')).setInt("Coins", 100);

    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = std::filesystem::file_size(dataDir() / "prefs.sqlite-wal") + 4096;
    setrlimit(RLIMIT_FSIZE, &tight);
    bool savedWhileFull = Prefs::write(batch);
    size_t pendingWhileFull = Prefs::pendingCount();
    int coinsWhileFull = Prefs::getInt("Coins");
    // The limit is still in force here, so closing has no room to write the batch out.
    Prefs::close(); // as far as the file goes, the same as a kill: memory is gone
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(savedWhileFull);
    EXPECT_EQ(pendingWhileFull, 3u);
    EXPECT_EQ(coinsWhileFull, 100) << "pending values are served from memory";
    ASSERT_TRUE(Prefs::open(dataDir()));
    EXPECT_FALSE(Log::contains("damaged"));
    EXPECT_EQ(Prefs::getInt("Levels"), 3);
    // This key and Coins would have fitted alone, so their absence shows that no part of the batch
    // was saved, while Levels from the earlier write is intact.
    EXPECT_FALSE(Prefs::hasKey("StartFirstGame"));
    EXPECT_FALSE(Prefs::hasKey("Big"));
    EXPECT_FALSE(Prefs::hasKey("Coins"));

    // The same refusal again, but without closing afterwards: the batch stays in memory, and the
    // retry can save it once the limit is lifted.
    setrlimit(RLIMIT_FSIZE, &tight);
    signal(SIGXFSZ, SIG_IGN);
    EXPECT_FALSE(Prefs::write(batch));
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(Prefs::retryPending());
    EXPECT_EQ(Prefs::pendingCount(), 0u);
    reopen();
    EXPECT_EQ(Prefs::getInt("StartFirstGame"), 1);
    EXPECT_EQ(Prefs::getString("Big").size(), 256u * 1024);
    EXPECT_EQ(Prefs::getInt("Coins"), 100);
}
