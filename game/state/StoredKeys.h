#pragma once
// The names of the stored settings. Numbered keys are a prefix followed by the
// decimal digits of the number, no separator, no leading zeros.
#include <string>

namespace StoredKeys {
inline constexpr const char* StartFirstGame = "StartFirstGame";
inline constexpr const char* FirstLogin = "FirstLogin";
inline constexpr const char* Levels = "Levels";
inline constexpr const char* Coins = "Coins";
inline constexpr const char* BikeModels = "BikeModels";
inline constexpr const char* Bike = "Bike";
inline constexpr const char* VideoTryBike = "VideoTryBike";
inline constexpr const char* numberComplete = "numberComplete";
inline constexpr const char* Rates = "Rates";
inline constexpr const char* WaterHD = "WaterHD";
inline constexpr const char* control = "control";
inline constexpr const char* UseCoinNumberRevive = "UseCoinNumberRevive";
inline constexpr const char* showInterlv1Complete = "showInterlv1Complete";
inline constexpr const char* showInterlv1False = "showInterlv1False";
/// 1 (or absent): a ghost rides along in every level; 0: no ghost. Written only when the player switches it.
inline constexpr const char* GhostRider = "GhostRider";
/// 1 (or absent): a finished ride that beats the best is checked and kept; 0: none is kept.
inline constexpr const char* KeepBestRides = "KeepBestRides";

/// "Star" + level number.
inline std::string Star(int level) { return "Star" + std::to_string(level); }
/// "Bike" + bike index.
inline std::string BikeOwned(int bikeIndex) { return "Bike" + std::to_string(bikeIndex); }
/// "DailyClaimDay" + day number.
inline std::string DailyClaimDay(int day) { return "DailyClaimDay" + std::to_string(day); }
} // namespace StoredKeys
