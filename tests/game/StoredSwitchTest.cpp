// Stored yes/no settings: what each stored value reads as, and that switching writes only a change.
#include "GameFixture.h"

#include "game/state/StoredSwitch.h"

#include <optional>
#include <string>

using namespace engine;
using game_test::GameFixture;

namespace {

using StoredSwitchTest = GameFixture;

// Each row stores a number, a text or nothing under its own key, then reads that key through two
// switches that differ only in their default. A readable number must give the same answer from
// both; with no number, each switch must answer with its own default.
TEST_F(StoredSwitchTest, EveryStoredValueReadsTheSameWhateverTheDefault) {
    struct Case {
        std::optional<int> stored; // nothing: the key was never written
        const char* text;          // a text under the key instead of a number
        // Expected answers of the switch whose default is on, then of the one whose default is
        // off.
        bool whenAbsentOn, whenAbsentOff;
        const char* name;
    };
    const Case cases[] = {
        {std::nullopt, nullptr, true, false, "never written: the default"},
        {0, nullptr, false, false, "0 is off"},
        {1, nullptr, true, true, "1 is on"},
        {2, nullptr, true, true, "a hand-edited 2 is on, as 1"},
        {-1, nullptr, true, true, "a hand-edited -1 is on"},
        {std::nullopt, "yes", true, false, "a text is no number: the default"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new key for each row, so that "never written" holds and no row sees an earlier row's
        // value.
        const std::string key = "Switch" + std::to_string(n++);
        if (c.stored) Prefs::setInt(key, *c.stored);
        if (c.text) Prefs::setString(key, c.text);
        EXPECT_EQ(StoredSwitch(key, true).on(), c.whenAbsentOn);
        EXPECT_EQ(StoredSwitch(key, false).on(), c.whenAbsentOff);
    }
}

// Walks one switch through absent, 0, 2 and 0 again. The result of set is true whether or not it
// wrote, so the stored value has to be looked at separately.
TEST_F(StoredSwitchTest, SwitchingWritesOnlyAChangeSoAnUntouchedSettingKeepsFollowingTheDefault) {
    const StoredSwitch ghost = StoredSwitches::ghostRider();
    ASSERT_FALSE(Prefs::hasKey(ghost.key()));
    EXPECT_TRUE(ghost.set(true)) << "on already: nothing to write";
    EXPECT_FALSE(Prefs::hasKey(ghost.key()));
    EXPECT_TRUE(ghost.set(false));
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::getInt(ghost.key(), -1), 0);
    EXPECT_FALSE(ghost.on());
    // Written behind the switch's back: the same object must go by what is stored now, not by the
    // off it set before.
    Prefs::setInt(ghost.key(), 2);
    EXPECT_TRUE(ghost.set(true)) << "2 reads as on: left as it is";
    EXPECT_EQ(Prefs::getInt(ghost.key(), -1), 2);
    EXPECT_TRUE(ghost.set(false));
    EXPECT_EQ(Prefs::getInt(ghost.key(), -1), 0);
}

} // namespace
