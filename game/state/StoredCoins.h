#pragma once
// The coin balance in the stored settings ("Coins", default coinInit). Every
// change saturates: the balance never wraps past the largest int and never
// goes below zero, whatever a payout or a price adds up to.
#include <cstdint>

namespace StoredCoins {
/// The stored balance; a stored value below zero reads as 0.
std::int32_t balance();
/// Adds `coins` (a negative amount is logged and ignored) and returns the new balance.
std::int32_t add(std::int64_t coins);
/// Takes `coins` (>= 0) when the balance holds them and returns true; otherwise changes nothing.
bool take(std::int64_t coins);
} // namespace StoredCoins
