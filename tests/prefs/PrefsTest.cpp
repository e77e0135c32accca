/*
 * These tests check what the settings give back: values, defaults, types, listings and writes from
 * two threads. Most write through the static Prefs calls, read from memory, then close and open
 * the folder again so that the same reads come from the file. The table of cases runs each entry
 * in a folder of its own, while the other tests use the fixture's folder and its reopen helper.
 */
#include "tests/prefs/PrefsFixture.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <functional>
#include <thread>

using engine::Prefs;
using flipline_test::PrefsFixture;

namespace {

// Writing and checking are separate so that one check can run twice, first against memory and then
// against the file.
struct TypeCase {
    const char* name;
    std::function<void()> write;
    std::function<void()> check; // run right after the writes and again after reopening
};

std::vector<TypeCase> typeCases() {
    return {
        {"int reads back", [] { Prefs::setInt("Coins", 100); },
         [] { EXPECT_EQ(Prefs::getInt("Coins", 7), 100); }},
        {"absent key gives the default", [] {},
         [] {
             // The fallbacks differ from zero and empty text, so a read that ignored its default
             // argument would fail.
             EXPECT_EQ(Prefs::getInt("Levels", 1), 1);
             EXPECT_EQ(Prefs::getString("FirstLogin", "none"), "none");
             EXPECT_FALSE(Prefs::hasKey("Levels"));
         }},
        {"int key read as text gives the default", [] { Prefs::setInt("Star3", 2); },
         [] {
             // The stored 2 is not converted to the text "2"; a read of the wrong type acts as if
             // the key were absent, though hasKey still finds it.
             EXPECT_EQ(Prefs::getString("Star3", "d"), "d");
             EXPECT_TRUE(Prefs::hasKey("Star3"));
         }},
        {"text key read as int gives the default", [] { Prefs::setString("FirstLogin", "01/05/2027"); },
         [] {
             // The text is not parsed either: reading its leading digits would give 1, not the
             // expected -1.
             EXPECT_EQ(Prefs::getInt("FirstLogin", -1), -1);
             EXPECT_EQ(Prefs::getString("FirstLogin"), "01/05/2027");
         }},
        {"a key changes type with its last write",
         [] {
             // A key holds one value of one type, so the int replaces the text instead of standing
             // beside it.
             Prefs::setString("control", "x");
             Prefs::setInt("control", 1);
         },
         [] {
             EXPECT_EQ(Prefs::getInt("control", 0), 1);
             EXPECT_EQ(Prefs::getString("control", "d"), "d");
         }},
        {"a batch reads back whole, a key set twice keeps its last value",
         [] {
             EXPECT_TRUE(Prefs::write(engine::PrefsBatch()
                                          .setInt("Coins", 100)
                                          .setString("FirstLogin", "01/05/2027")
                                          .setInt("Coins", 150)));
             EXPECT_EQ(Prefs::pendingCount(), 0u);
         },
         [] {
             EXPECT_EQ(Prefs::getInt("Coins"), 150);
             EXPECT_EQ(Prefs::getString("FirstLogin"), "01/05/2027");
             // Three sets on two keys leave two entries: Coins goes from 100 to 150 within the
             // batch, and FirstLogin is the other.
             EXPECT_EQ(Prefs::entries().size(), 2u);
         }},
        {"32-bit limits",
         [] {
             Prefs::setInt("Min", INT_MIN);
             Prefs::setInt("Max", INT_MAX);
         },
         [] {
             EXPECT_EQ(Prefs::getInt("Min"), INT_MIN);
             EXPECT_EQ(Prefs::getInt("Max"), INT_MAX);
         }},
        {"SQL in keys and values is plain text",
         [] { Prefs::setString("k'); DROP TABLE prefs; --", "v' OR '1'='1"); },
         [] {
             // Listing exactly one entry shows that the table is still there and that the quotes
             // did not split the text into further statements.
             EXPECT_EQ(Prefs::getString("k'); DROP TABLE prefs; --"), "v' OR '1'='1");
             EXPECT_EQ(Prefs::entries().size(), 1u);
         }},
        {"empty key, NUL byte and UTF-8 survive",
         [] {
             // The explicit length of 3 keeps the NUL and the b; built from the literal alone, the
             // string would end after the a. The empty string is a valid key.
             Prefs::setString("", std::string("a\0b", 3));
             Prefs::setString("name", "Đường đua ★");
         },
         [] {
             EXPECT_EQ(Prefs::getString(""), std::string("a\0b", 3));
             EXPECT_EQ(Prefs::getString("name"), "Đường đua ★");
         }},
    };
}

} // namespace

TEST_F(PrefsFixture, ValuesAndDefaultsBeforeAndAfterReopen) {
    for (const TypeCase& c : typeCases()) {
        SCOPED_TRACE(c.name);
        // A fresh folder per case is what lets some checks count the entries exactly.
        flipline_test::TempDir caseDir;
        ASSERT_TRUE(Prefs::open(caseDir.path()));
        c.write();
        c.check();
        Prefs::close();
        ASSERT_TRUE(Prefs::open(caseDir.path()));
        c.check();
        Prefs::close();
    }
}

TEST_F(PrefsFixture, WritesReturnSavedAndCreateTheDataFolder) {
    // The fixture's temporary folder exists but its data subfolder does not, so opening has to
    // create it.
    ASSERT_TRUE(Prefs::open(dataDir()));
    EXPECT_TRUE(std::filesystem::exists(prefsFile()));
    EXPECT_TRUE(Prefs::setInt("Coins", 5));
    EXPECT_TRUE(Prefs::setString("FirstLogin", "12/31/2026"));
    EXPECT_EQ(Prefs::pendingCount(), 0u);
    // Checked while the settings are open, because SQLite normally removes this log when the last
    // connection closes.
    EXPECT_TRUE(std::filesystem::exists(dataDir() / "prefs.sqlite-wal")) << "writes go through the write-ahead log";
}

TEST_F(PrefsFixture, WritesBeforeOpenAreKeptAndWinOverTheFile) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    Prefs::setInt("Coins", 1);
    Prefs::setInt("Levels", 4);
    Prefs::close();

    EXPECT_FALSE(Prefs::setInt("Coins", 2)); // not open yet: only in memory
    EXPECT_EQ(Prefs::getInt("Coins"), 2);
    EXPECT_TRUE(engine::Log::contains("before the stored settings were opened"));
    ASSERT_TRUE(Prefs::open(dataDir()));
    // Opening merges the two sources: the 2 written while closed replaces the stored 1, and
    // Levels, not touched meanwhile, keeps the file's 4.
    EXPECT_EQ(Prefs::getInt("Coins"), 2);
    EXPECT_EQ(Prefs::getInt("Levels"), 4);
    // A second open with nothing waiting in memory shows that the 2 was saved to the file as well.
    reopen();
    EXPECT_EQ(Prefs::getInt("Coins"), 2);
}

TEST_F(PrefsFixture, DumpListsEveryKeySortedWithItsType) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    // The keys go in as b, a, c, so the order found below cannot be the order of insertion.
    Prefs::setInt("b", 2);
    Prefs::setString("a", "text");
    Prefs::setInt("c", -3);
    nlohmann::json expected = {{"a", "text"}, {"b", 2}, {"c", -3}};
    EXPECT_EQ(Prefs::dump(), expected);
    // A JSON object sorts its own keys, so the order has to be checked on this list.
    auto entries = Prefs::entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "a");
    EXPECT_EQ(entries[2].first, "c");
}

// A text from a foreign file need not be UTF-8; the dump (JSON) must still serialise.
TEST_F(PrefsFixture, DumpOfTextsThatAreNotUtf8StillSerialises) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    const std::string bad = "ok\xff\xc3(\xed\xa0\x80\xf0\x82\x82\xac";
    // Used as both key and value, so both sides of the dump have to be made valid.
    Prefs::setString(bad, bad);
    Prefs::setString("fine", "Đ★");
    std::string text;
    // The JSON library throws on invalid UTF-8 by default, so Prefs::dump must already have
    // replaced the bad bytes.
    ASSERT_NO_THROW(text = Prefs::dump().dump());
    // The first two bad bytes each become one replacement character, and the bracket after them
    // survives.
    EXPECT_NE(text.find("ok\uFFFD\uFFFD("), std::string::npos) << text;
    EXPECT_NE(text.find("Đ★"), std::string::npos);
    EXPECT_EQ(Prefs::getString(bad), bad) << "the stored value itself is kept as written";
}

// The analytics continuation writes from a worker thread while the game reads.
TEST_F(PrefsFixture, WritesFromAnotherThreadAreAllKept) {
    ASSERT_TRUE(Prefs::open(dataDir()));
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) Prefs::setInt("W" + std::to_string(i), i);
    });
    // The two threads use different key prefixes, so neither overwrites the other and all 200 keys
    // must remain.
    for (int i = 0; i < 100; ++i) Prefs::setInt("M" + std::to_string(i), -i);
    // Joined before reopening, or the worker could still be writing while the settings are closed.
    worker.join();
    reopen();
    for (int i = 0; i < 100; ++i) {
        // The fallback 999 lies outside both ranges, so a lost key fails even at index 0, where
        // the stored value is 0.
        ASSERT_EQ(Prefs::getInt("W" + std::to_string(i), 999), i);
        ASSERT_EQ(Prefs::getInt("M" + std::to_string(i), 999), -i);
    }
}
