/*
 * Keeps the coin balance between 0 and the largest 32-bit int by calculating in 64 bits and
 * clamping in store, through which both add and take write.
 */
#include "game/state/StoredCoins.h"

#include "game/state/GameConfig.h"
#include "game/state/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>
#include <limits>

namespace StoredCoins {

namespace {
constexpr std::int64_t kMostCoins = std::numeric_limits<std::int32_t>::max();

void store(std::int64_t coins) {
    engine::Prefs::setInt(StoredKeys::Coins, static_cast<std::int32_t>(std::clamp<std::int64_t>(coins, 0, kMostCoins)));
}
} // namespace

std::int32_t balance() { return std::max(0, engine::Prefs::getInt(StoredKeys::Coins, GameConfig::coinInit)); }

std::int32_t add(std::int64_t coins) {
    if (coins < 0) {
        engine::Log::warn("Coins: asked to add ", coins, " coins; a payout is never negative, ignored");
        return balance();
    }
    // Capping the payout first keeps the 64-bit sum from overflowing: 100 coins plus a huge payout
    // are stored as 2147483647.
    store(balance() + std::min(coins, kMostCoins));
    return balance();
}

bool take(std::int64_t coins) {
    if (coins < 0 || coins > balance()) return false;
    store(balance() - coins);
    return true;
}

} // namespace StoredCoins
