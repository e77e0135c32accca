#include "game/menu/CoinBalance.h"

#include "game/state/StoredCoins.h"
#include "platform/core/Log.h"

#include <cstdint>
#include <limits>

namespace CoinBalance {

int read() { return StoredCoins::balance(); }

bool add(int coins, std::string_view who) {
    // The store itself would saturate; the menu refuses instead, so a reward is paid whole or not at all.
    const int64_t balance = read();
    if (coins < 0 || balance + coins > std::numeric_limits<int32_t>::max()) {
        engine::Log::warn(who, ": refused to add ", coins, " coins to a balance of ", balance,
                          coins < 0 ? " (a reward is never negative)" : " (the balance would overflow)");
        return false;
    }
    StoredCoins::add(coins);
    return true;
}

bool spend(int price, std::string_view who) {
    if (price < 0) {
        engine::Log::warn(who, ": refused a negative price of ", price, " coins");
        return false;
    }
    return StoredCoins::take(price);
}

} // namespace CoinBalance
