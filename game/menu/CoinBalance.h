#pragma once
// The stored coin balance ("Coins", read with GameConfig::coinInit as its
// default) and the only two ways the menu changes it. A change that would take
// the balance past the largest storable number or below zero is refused with
// one log line naming who asked, and the stored balance stays as it was.
#include <string_view>

namespace CoinBalance {
/// The stored balance.
int read();
/// Adds `coins` (>= 0); false, logged, when it is negative or would overflow.
bool add(int coins, std::string_view who);
/// Takes `price` (>= 0) off; false when the balance is short (not logged: the player sees
/// "Not enough money") or the price is negative (logged).
bool spend(int price, std::string_view who);
} // namespace CoinBalance
