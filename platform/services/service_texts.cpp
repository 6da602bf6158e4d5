/*
 * Picks one of three constant word tables by language name. The tables live for the whole run, so
 * callers may keep the returned reference and the views in it.
 */
#include "platform/services/service_texts.h"

#include "platform/core/device.h"

namespace vt {

namespace {

// Designated initialisers must follow the declaration order of ServiceTexts, and a field left out
// compiles as an empty view. savedAs ends in a space because the share card appends the file name
// directly.
constexpr ServiceTexts kEnglish{
    .reviewTitle = "Rate this game",
    .reviewMessage = "Enjoying the ride? Tap a star to rate it.",
    .reviewLater = "Not now",
    .leaderboardTitle = "Leaderboard",
    .allTime = "All time",
    .thisWeek = "This week",
    .today = "Today",
    .leaderboardDone = "Done",
    .noScores = "No scores yet. Be the first!",
    .shared = "Shared",
    .shareFailed = "Share failed",
    .ok = "OK",
    .savedAs = "Saved as ",
    .notSaved = "Not saved",
};

constexpr ServiceTexts kJapanese{
    .reviewTitle = "このゲームを評価",
    .reviewMessage = "楽しんでいますか？星をタップして評価してください。",
    .reviewLater = "あとで",
    .leaderboardTitle = "ランキング",
    .allTime = "全期間",
    .thisWeek = "今週",
    .today = "今日",
    .leaderboardDone = "完了",
    .noScores = "まだスコアがありません。一番乗りを目指そう！",
    .shared = "シェアしました",
    .shareFailed = "シェアできませんでした",
    .ok = "OK",
    .savedAs = "保存先: ",
    .notSaved = "保存されていません",
};

constexpr ServiceTexts kTurkish{
    .reviewTitle = "Bu oyunu değerlendir",
    .reviewMessage = "Sürüşü sevdin mi? Puan vermek için bir yıldıza dokun.",
    .reviewLater = "Şimdi değil",
    .leaderboardTitle = "Lider Tablosu",
    .allTime = "Tüm zamanlar",
    .thisWeek = "Bu hafta",
    .today = "Bugün",
    .leaderboardDone = "Tamam",
    .noScores = "Henüz skor yok. İlk sen ol!",
    .shared = "Paylaşıldı",
    .shareFailed = "Paylaşılamadı",
    .ok = "Tamam",
    .savedAs = "Kaydedildi: ",
    .notSaved = "Kaydedilmedi",
};

}  // namespace

const ServiceTexts& serviceTexts(std::string_view language) {
    // The match is exact and case-sensitive, so "japanese" or an empty name gets the English
    // table.
    if (language == "Japanese") return kJapanese;
    if (language == "Turkish") return kTurkish;
    return kEnglish;
}

// The language is asked for on each call, so a change shows at the next lookup.
const ServiceTexts& serviceTexts() { return serviceTexts(deviceLanguage()); }

}  // namespace vt
