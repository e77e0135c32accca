#include "game/menu/CoinBalance.h"

#include "game/state/GameConfig.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <cstdint>
#include <limits>

namespace CoinBalance {

int read() { return engine::Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit); }

bool add(int coins, std::string_view who) {
    const int64_t balance = read();
    const int64_t after = balance + coins;
    if (coins < 0 || after > std::numeric_limits<int32_t>::max()) {
        engine::Log::warn(who, ": refused to add ", coins, " coins to a balance of ", balance,
                          coins < 0 ? " (a reward is never negative)" : " (the balance would overflow)");
        return false;
    }
    engine::Prefs::setInt(StoredKeys::Coins, static_cast<int32_t>(after));
    return true;
}

bool spend(int price, std::string_view who) {
    if (price < 0) {
        engine::Log::warn(who, ": refused a negative price of ", price, " coins");
        return false;
    }
    const int balance = read();
    if (balance < price) return false;
    engine::Prefs::setInt(StoredKeys::Coins, balance - price);
    return true;
}

} // namespace CoinBalance
