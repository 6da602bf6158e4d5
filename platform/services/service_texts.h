#pragma once
// The words of the platform's own views (the review prompt, the leaderboard and the share card) in
// the device's language, as a phone's system views speak it: English, Japanese and Turkish, and
// English for every other language.
#include <string>
#include <string_view>

namespace vt {

struct ServiceTexts {
    std::string_view reviewTitle;
    std::string_view reviewMessage;
    std::string_view reviewLater;
    std::string_view leaderboardTitle;
    std::string_view allTime, thisWeek, today;  // the leaderboard's time scopes
    std::string_view leaderboardDone;
    std::string_view noScores;
    std::string_view shared, shareFailed, ok;
    std::string_view savedAs;  // followed by the file's name
    std::string_view notSaved;
};

const ServiceTexts& serviceTexts(std::string_view language);
// For the language the device reports now.
const ServiceTexts& serviceTexts();

}  // namespace vt
