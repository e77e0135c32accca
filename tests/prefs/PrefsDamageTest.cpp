/*
 * Damages a stored settings file in many ways and checks what the store makes of it when it is
 * opened again. Each round starts from a good file, kept in memory as bytes, and writes a damaged
 * version into the data folder. It then opens the store and compares the recovered keys with
 * values that can be worked out from the key number. Further checks cover the log lines, the copy
 * set aside and a second opening. The last tests add an unmerged write-ahead log and a folder
 * without write permission.
 */
#include "tests/prefs/PrefsFixture.h"
#include "tests/prefs/Unprivileged.h"

#include <functional>
#include <random>

using engine::Log;
using engine::Prefs;
using flipline_test::PrefsFixture;
using flipline_test::readFile;
using flipline_test::writeFile;

namespace {

// With values of 107 to 109 bytes, 600 keys make about 65 KB of text, so the rows need about 16
// pages of 4096 bytes.
constexpr int kKeys = 600;
constexpr size_t kPageBytes = 4096; // SQLite's default page size

// Long enough that the table spreads over many pages, so damage hits some rows and not others.
std::string valueOf(int i) { return "value " + std::to_string(i) + std::string(100, '.'); }

// The fixed seed gives the same bytes on each call and each run, so a failure can be repeated. A
// shorter result is the beginning of a longer one.
std::string randomBytes(size_t n) {
    std::mt19937 rng(12345);
    std::string bytes(n, '\0');
    for (char& b : bytes) b = static_cast<char>(rng() & 0xff);
    return bytes;
}

// Both recovery bounds are inclusive. They form a range because how many rows a damaged page held
// depends on how SQLite laid out the table.
struct DamageCase {
    const char* name;
    std::function<std::string(const std::string&)> damage; // good file bytes -> damaged bytes
    int minRecovered;
    int maxRecovered;
};

// Half a file must give back something but not everything, hence 1 to 599. One lost page may cost
// at most half the keys, and none if it held no rows. The last two cases contain no database, so
// nothing may be recovered.
std::vector<DamageCase> damageCases() {
    return {
        {"truncated to half", [](const std::string& f) { return f.substr(0, f.size() / 2); }, 1, kKeys - 1},
        {"one page in the middle zeroed",
         [](const std::string& f) {
             std::string out = f;
             size_t page = f.size() / kPageBytes / 2;
             // Whole-page arithmetic keeps the hole aligned: in a file of 20 pages, page 10 is
             // cleared, bytes 40960 to 45055.
             std::fill_n(out.begin() + static_cast<long>(page * kPageBytes), kPageBytes, '\0');
             return out;
         },
         kKeys / 2, kKeys},
        {"random bytes", [](const std::string&) { return randomBytes(16 * kPageBytes); }, 0, 0},
        {"text file", [](const std::string&) { return std::string("Coins=100\nFirstLogin=01/05/2027\n"); }, 0, 0},
    };
}

// Directory order is unspecified, so callers may rely on the number of copies but not on which
// comes first.
std::vector<std::filesystem::path> damagedCopies(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // A set-aside store may bring its log and shared-memory files along; leaving those out
        // makes one damaged store count once.
        if (name.starts_with("prefs.sqlite.damaged-") && !name.ends_with("-wal") && !name.ends_with("-shm")) {
            out.push_back(entry.path());
        }
    }
    return out;
}

} // namespace

class PrefsDamage : public PrefsFixture {
protected:
    // A closed file holding Key0..Key599 = valueOf(0..599).
    std::string writeGoodFile() {
        // EXPECT is used because GoogleTest's ASSERT macros return without a value and do not
        // compile in a function that returns a string.
        EXPECT_TRUE(Prefs::open(dataDir()));
        for (int i = 0; i < kKeys; ++i) Prefs::setString("Key" + std::to_string(i), valueOf(i));
        // Closing comes before reading, since rows may still sit in the write-ahead log while the
        // store is open and the main file alone would lack them.
        Prefs::close();
        return readFile(prefsFile());
    }
};

TEST_F(PrefsDamage, DamagedFileIsKeptAsideAndReadableKeysRecovered) {
    std::string good = writeGoodFile();
    // Makes sure the file is big enough for the half cut and the middle page to fall among the
    // rows.
    ASSERT_GT(good.size(), 4 * kPageBytes);
    for (const DamageCase& c : damageCases()) {
        SCOPED_TRACE(c.name);
        // Clears away the copy and the store of the case before, so that exactly one damaged copy
        // can be expected below.
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        std::string damaged = c.damage(good);
        writeFile(prefsFile(), damaged);
        // Log lines found from here on belong to the opening under test.
        Log::clear();

        ASSERT_TRUE(Prefs::open(dataDir()));
        EXPECT_TRUE(Log::contains(prefsFile().string() + " is damaged"));
        auto copies = damagedCopies(dataDir());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), damaged) << "the damaged file must be kept byte for byte";
        EXPECT_TRUE(Log::contains(copies[0].string()));

        int recovered = 0;
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "Key" + std::to_string(i);
            if (!Prefs::hasKey(key)) continue;
            ++recovered;
            // A key counts as recovered only with its full value; a shortened or mixed-up one
            // fails here.
            EXPECT_EQ(Prefs::getString(key), valueOf(i)) << key;
        }
        EXPECT_GE(recovered, c.minRecovered);
        EXPECT_LE(recovered, c.maxRecovered);

        // The game goes on with a sound file holding the recovered keys.
        EXPECT_TRUE(Prefs::setInt("After", 1));
        // If the rebuilt file were itself unsound, this second opening would report damage again.
        Log::clear();
        reopen();
        EXPECT_FALSE(Log::contains("damaged"));
        EXPECT_EQ(Prefs::getInt("After"), 1);
        // The extra one is the \"After\" key. An exact total also shows that recovery added no
        // entries of its own.
        EXPECT_EQ(static_cast<int>(Prefs::entries().size()), recovered + 1);
        Prefs::close();
    }
}

// A file of zero bytes is a valid, empty SQLite database, so it must be used as it is, with no
// copy set aside.
TEST_F(PrefsDamage, EmptyFileIsAFreshStoreNotDamage) {
    std::filesystem::create_directories(dataDir());
    writeFile(prefsFile(), "");
    ASSERT_TRUE(Prefs::open(dataDir()));
    EXPECT_FALSE(Log::contains("damaged"));
    EXPECT_TRUE(damagedCopies(dataDir()).empty());
    EXPECT_TRUE(Prefs::setInt("Coins", 100));
}

TEST_F(PrefsDamage, SecondDamageInOneFolderGetsItsOwnName) {
    std::filesystem::create_directories(dataDir());
    for (int round = 0; round < 2; ++round) {
        // The text differs per round, so comparing the two copies at the end proves that the
        // second did not replace the first.
        writeFile(prefsFile(), "not a database " + std::to_string(round));
        ASSERT_TRUE(Prefs::open(dataDir()));
        Prefs::close();
    }
    auto copies = damagedCopies(dataDir());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_NE(readFile(copies[0]), readFile(copies[1]));
}

// Pages overwritten with noise anywhere in the file, page 1 included: the store
// always opens, never invents a value, and the new file is sound.
TEST_F(PrefsDamage, NoisePagesNeverCrashOrInventValues) {
    std::string good = writeGoodFile();
    const size_t pages = good.size() / kPageBytes;
    for (unsigned seed = 1; seed <= 24; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 rng(seed);
        std::string damaged = good;
        // One to three pages are hit: seed 3 gives one, seed 1 two and seed 2 three. The same page
        // may be drawn twice.
        for (unsigned n = 0; n < 1 + seed % 3; ++n) {
            size_t page = rng() % pages;
            for (size_t i = 0; i < kPageBytes; ++i) damaged[page * kPageBytes + i] = static_cast<char>(rng() & 0xff);
        }
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        writeFile(prefsFile(), damaged);

        ASSERT_TRUE(Prefs::open(dataDir()));
        for (const auto& [key, value] : Prefs::entries()) {
            // The prefix is checked before the number is parsed from the rest of the key; ASSERT
            // leaves the test at the first invented key.
            ASSERT_TRUE(key.starts_with("Key")) << key;
            ASSERT_EQ(std::get<std::string>(value), valueOf(std::stoi(key.substr(3)))) << key;
        }
        // No minimum is set, because the noise may hit any number of row pages. What was kept must
        // simply survive the reopening.
        size_t kept = Prefs::entries().size();
        Log::clear();
        reopen();
        EXPECT_FALSE(Log::contains("damaged"));
        EXPECT_EQ(Prefs::entries().size(), kept);
        Prefs::close();
    }
}

namespace {

struct HeaderDamageCase {
    const char* name;
    size_t bytes;      // overwritten from the start of the file
    bool noise;        // random bytes, else zeros
    const char* rebuilt; // what the log line says was rebuilt
};

// The damage grows from the 16-byte magic string through the 100-byte header to the whole page.
// Only the whole-page cases lose the schema too, which is why their log text differs.
// writeKilledCopy takes entry 2 by position, so keep the order.
const HeaderDamageCase kHeaderDamage[] = {
    {"magic string zeroed", 16, false, "header rebuilt, page size 4096"},
    {"magic string overwritten", 16, true, "header rebuilt, page size 4096"},
    {"whole header overwritten", 100, true, "header rebuilt, page size 4096"},
    {"whole first page overwritten", 4096, true, "header and schema page rebuilt, page size 4096"},
    {"whole first page zeroed", 4096, false, "header and schema page rebuilt, page size 4096"},
};

std::string overwriteStart(const std::string& file, const HeaderDamageCase& c) {
    std::string out = file;
    std::string with = c.noise ? randomBytes(c.bytes) : std::string(c.bytes, '\0');
    // Replaces as many bytes as it removes, so the file keeps its length and later pages stay
    // where they were.
    out.replace(0, c.bytes, with);
    return out;
}

} // namespace

// Page 1 holds only the header and the schema; every row lives behind it, so
// every row comes back, read from a copy whose first page is rebuilt.
TEST_F(PrefsDamage, UnreadableFirstPageLosesNoRow) {
    std::string good = writeGoodFile();
    for (const HeaderDamageCase& c : kHeaderDamage) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataDir());
        std::filesystem::create_directories(dataDir());
        std::string damaged = overwriteStart(good, c);
        writeFile(prefsFile(), damaged);
        Log::clear();

        ASSERT_TRUE(Prefs::open(dataDir()));
        auto copies = damagedCopies(dataDir());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(readFile(copies[0]), damaged) << "the damaged file must be kept byte for byte";
        EXPECT_TRUE(Log::contains("recovered " + std::to_string(kKeys) + " keys from " + copies[0].string() +
                                  " (its first page was unreadable: read a copy with the " + c.rebuilt + ")"))
            << (Log::recent().empty() ? "" : Log::recent().back());
        // The count comes first: together with the 600 checks below, it rules out both lost rows
        // and extra ones.
        ASSERT_EQ(static_cast<int>(Prefs::entries().size()), kKeys);
        for (int i = 0; i < kKeys; ++i) ASSERT_EQ(Prefs::getString("Key" + std::to_string(i)), valueOf(i)) << i;
        // Opening again reads the new file from disk, which shows that the recovered rows were
        // really stored.
        reopen();
        EXPECT_EQ(static_cast<int>(Prefs::entries().size()), kKeys);
        Prefs::close();
    }
}

namespace {

// Only the first letter changes, \"value 7\" to \"Value 7\", so the length stays the same and the
// update needs no extra room in the table.
std::string changedValueOf(int i) {
    std::string value = valueOf(i);
    value[0] = 'V';
    return value;
}

// Must match the loop in writeKilledCopy, which changes keys 0, 7, 14 and so on up to 343. Key 350
// is also a multiple of 7 but lies past the 50 changes.
bool changedByKillCopy(int i) { return i % 7 == 0 && i < 350; }

} // namespace

class PrefsKilledDamage : public PrefsDamage {
protected:
    // What a game killed between two commits leaves, with a damaged header: the
    // good file, then changed values of existing keys still in the log (which
    // leaves page 1 out of the log, so the file's own damaged first page is the
    // one SQLite would read). Returns the folder.
    std::filesystem::path writeKilledCopy(const std::filesystem::path& root) {
        writeGoodFile();
        EXPECT_TRUE(Prefs::open(dataDir()));
        for (int i = 0; i < 50; ++i) EXPECT_TRUE(Prefs::setString("Key" + std::to_string(i * 7), changedValueOf(i * 7)));
        std::filesystem::path dir = root / "killed";
        std::filesystem::create_directories(dir);
        // The store is still open here on purpose: a normal close would merge the log into the
        // main file, and the copy would no longer look like a killed game's.
        EXPECT_TRUE(std::filesystem::exists(prefsFile().string() + "-wal"));
        // Just the copy gets the damaged header; the open store's own file is left alone so that
        // it can close normally.
        writeFile(dir / "prefs.sqlite", overwriteStart(readFile(prefsFile()), kHeaderDamage[2]));
        writeFile(dir / "prefs.sqlite-wal", readFile(prefsFile().string() + "-wal"));
        Prefs::close();
        Log::clear();
        return dir;
    }
    // A failed ASSERT leaves this helper but not the calling test, so the steps after the call
    // still run.
    static void expectEveryNewestValue() {
        ASSERT_EQ(static_cast<int>(Prefs::entries().size()), kKeys);
        for (int i = 0; i < kKeys; ++i) {
            ASSERT_EQ(Prefs::getString("Key" + std::to_string(i)), changedByKillCopy(i) ? changedValueOf(i) : valueOf(i))
                << i;
        }
    }
};

// The log's commits (the newest values) come back along with the file's rows.
TEST_F(PrefsKilledDamage, UnreadableFirstPageKeepsTheCommitsInTheLog) {
    flipline_test::TempDir root;
    std::filesystem::path dir = writeKilledCopy(root.path());
    // This folder can be written to, so opening must succeed, unlike in the read-only test below.
    ASSERT_TRUE(Prefs::open(dir));
    EXPECT_TRUE(Log::contains("(its first page was unreadable: read a copy with the header rebuilt, page size 4096)"));
    expectEveryNewestValue();
}

// In a folder the game may not write to, nothing can be set aside or merged:
// the values are read from a copy of the file and its log, and served.
TEST_F(PrefsKilledDamage, UnreadableFirstPageInAReadOnlyFolderIsStillServed) {
    flipline_test::TempDir root;
    std::filesystem::path dir = writeKilledCopy(root.path());
    std::string fileBefore = readFile(dir / "prefs.sqlite");
    // Others get read and search rights too, because the unprivileged user that runs the check
    // need not own the folder.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                          std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    auto body = [&] {
        // Opening reports false because nothing can be stored here, yet the keys must still be
        // readable afterwards.
        EXPECT_FALSE(Prefs::open(dir));
        EXPECT_TRUE(Log::contains("the first page of " + (dir / "prefs.sqlite").string() +
                                  " is unreadable; serving its keys from a copy with the header rebuilt"));
        expectEveryNewestValue();
        Prefs::close();
    };
    std::string why;
    auto outcome = flipline_test::ChildOutcome::Passed;
    // Root is not held back by permission bits, so under root the checks run as another user.
    // Otherwise they run right here, report their own failures, and the outcome stays Passed.
    if (geteuid() == 0) outcome = flipline_test::runAsUnprivilegedUser(root.path(), body, why);
    else body();
    // Write permission has to come back before the temporary folder is removed at the end of the
    // test.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(readFile(dir / "prefs.sqlite"), fileBefore) << "the damaged file is never written";
    // Skipping comes after the file comparison, so a change to the damaged file is reported even
    // when the child could not run.
    if (outcome == flipline_test::ChildOutcome::NotRun) GTEST_SKIP() << "running as root: " << why;
    EXPECT_EQ(outcome, flipline_test::ChildOutcome::Passed) << "the unprivileged child failed (its messages are above)";
}
