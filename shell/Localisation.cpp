/*
 * Holds the language rows as constants and picks one by exact, case-sensitive name, so "turkish"
 * gets English. Both lookups share this fallback, and a new language has to be added to each.
 */
#include "shell/Localisation.h"

namespace velotrax {

namespace {

// Leaving suffixedSprites false matters: this row also serves unlisted languages, and
// DoLocalization would otherwise ask for sprites such as "menu_German".
constexpr LocalisedTexts kEnglish{
    .strScore = "SCORE",
    .strBestScore = "BEST SCORE: ",
    .strShare = "I got [POINT] points in Velotrax! [LINK]",
    .shareSprite = "share_en",
    .infoFrameSprite = "frame1",
};

constexpr LocalisedTexts kJapanese{
    .strScore = "SCORE",
    .strBestScore = "BEST SCORE: ",
    .strShare = "Velotraxで[POINT]ポイントを獲得しました！ [LINK]",
    .infoText = "",
    .scoreText = "SCORE",
    .highscoreText = "HIGHSCORE !",
    .shareSprite = "share_en",
    .infoFrameSprite = "frame1_japanese",
    .suffixedSprites = true,
};

constexpr LocalisedTexts kTurkish{
    .strScore = "SKOR",
    .strBestScore = "EN IYI SKOR: ",
    .strShare = "Velotrax oyununda [POINT] puan aldım! [LINK]",
    .infoText = "Cihazını sağa veya sola eğerek arabanızı kontrol edin ve tüm altınları toplayın!",
    .infoFontSize = 25,
    .scoreText = "SKOR",
    .highscoreText = "YUKSEK SKOR !",
    .shareSprite = "share_tr",
    .infoFrameSprite = "frame1",
    .suffixedSprites = true,
};

}  // namespace

// The rows live as long as the program, so a caller may keep the reference.
const LocalisedTexts& localisedTexts(std::string_view language) {
    if (language == "Japanese") return kJapanese;
    if (language == "Turkish") return kTurkish;
    return kEnglish;
}

std::string_view toggleSuffix(std::string_view language) {
    if (language == "Japanese") return "ja";
    if (language == "Turkish") return "tr";
    return "en";
}

}  // namespace velotrax
