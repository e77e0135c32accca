// The coin balance saturates: payouts near the largest int do not wrap it, a
// price larger than the balance takes nothing, and a damaged stored balance
// below zero reads as none.
#include "EndingFixture.h"

#include "game/state/StoredCoins.h"
#include "game/state/StoredKeys.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace ending_test {
namespace {

using StoredCoinsTest = EndingFixture;

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();

TEST_F(StoredCoinsTest, TheBalanceNeverWrapsAndNeverGoesBelowZero) {
    enum class Op { Add, Take };
    struct Case {
        std::int32_t stored;
        Op op;
        std::int64_t coins;
        std::int32_t balance; // afterwards
        bool taken;           // Take only
        const char* name;
    };
    const std::vector<Case> cases = {
        {100, Op::Add, 650, 750, false, "a payout adds"},
        {kMost - 10, Op::Add, 650, kMost, false, "a payout past the largest int stops at it"},
        {kMost, Op::Add, std::numeric_limits<std::int64_t>::max(), kMost, false, "the largest payout there is"},
        {100, Op::Add, -50, 100, false, "a negative payout is ignored"},
        {100, Op::Take, 100, 0, true, "exactly the balance"},
        {100, Op::Take, 101, 100, false, "one more than the balance takes nothing"},
        {100, Op::Take, -5, 100, false, "a negative price takes nothing"},
        {-40, Op::Add, 10, 10, false, "a stored balance below zero counts as none"},
        {-40, Op::Take, 1, -40, false, "and pays for nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::setInt(StoredKeys::Coins, c.stored);
        if (c.op == Op::Add) StoredCoins::add(c.coins);
        else EXPECT_EQ(StoredCoins::take(c.coins), c.taken);
        EXPECT_EQ(engine::Prefs::getInt(StoredKeys::Coins, 0), c.balance);
        EXPECT_GE(StoredCoins::balance(), 0);
    }
}

} // namespace
} // namespace ending_test
