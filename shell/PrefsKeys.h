#pragma once
// Every key the game keeps in the preferences store, defined once. Readers and writers use these
// names only, so a typo cannot create a second key. Every key reads as 0 (0.0 for the float)
// when absent, except "MUSIC" and "SOUND", whose absence means on (tested with hasKey).
// "TOTAL_COIN" (the shell's total) and "TotalCoins" (the ride kit's wallet) are two independent
// keys with different owners.
#include <string>
#include <string_view>

namespace velotrax::PrefsKeys {

inline constexpr std::string_view HIGHSCORE = "HIGHSCORE";        // int: best shell score
inline constexpr std::string_view TOTAL_COIN = "TOTAL_COIN";      // int: the shell's coin total
inline constexpr std::string_view SELECTED_CAR = "SELECTED_CAR";  // int 0..5: selected vehicle
inline constexpr std::string_view Tutorial = "Tutorial";          // int: runs that showed the tutorial
inline constexpr std::string_view MUSIC = "MUSIC";                // int: 1 on, other off, absent on
inline constexpr std::string_view SOUND = "SOUND";                // int: same rule as MUSIC
inline constexpr std::string_view REVIEW = "REVIEW";              // int: 1 once the review was asked
inline constexpr std::string_view number = "number";              // int: screenshot file counter
inline constexpr std::string_view TotalCoins = "TotalCoins";      // int: the ride kit's wallet
inline constexpr std::string_view BestDistance = "BestDistance";  // float: longest ride in metres
inline constexpr std::string_view NitrousCount = "NitrousCount";  // int 0..100: bought nitrous
inline constexpr std::string_view MagnetCount = "MagnetCount";    // int 0..4: magnet upgrades

// "CAR_ARRAY" + i, i = 0..5: 1 when shell vehicle i is owned.
inline std::string CAR_ARRAY(int i) { return "CAR_ARRAY" + std::to_string(i); }
// "isBIKE" + n + "Purchased", n = 1..5: 1 when ride-kit bike n is owned (bike 0 has no key).
inline std::string isBIKEPurchased(int n) { return "isBIKE" + std::to_string(n) + "Purchased"; }

}  // namespace velotrax::PrefsKeys
