/*
 * Answers sign-in, leaderboard and achievement requests from the settings and a score store.
 * Showing a board and reporting both ask refusal() first, then check their arguments, and only
 * then touch the store or push an overlay. Outcomes are posted through the core, so a caller's
 * callback does not run inside its own request.
 */
#include "platform/services/game_services.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "platform/core/log.h"
#include "platform/services/service_core.h"
#include "platform/services/service_texts.h"

namespace vt {

std::string formatUtcDate(int64_t secondsSince1970) {
    const std::time_t t = std::time_t(secondsSince1970);
    std::tm parts{};
    // Fails when the year does not fit the struct's int; the date is then empty text.
    if (!gmtime_r(&t, &parts)) return "";
    char text[16];
    // The remainders bound each field so that the text fits the 16 bytes; the year 12024 would
    // print as 2024.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", (parts.tm_year + 1900) % 10000, (parts.tm_mon + 1) % 100,
                  parts.tm_mday % 100);
    return text;
}

// The store is not owned: it must outlive this object or be replaced through setStore() first. The
// default clock counts whole seconds of system time.
GameServices::GameServices(std::shared_ptr<detail::ServiceCore> core, LeaderboardStore& store)
    : core_(std::move(core)), store_(&store), clock_([] {
          return int64_t(std::chrono::duration_cast<std::chrono::seconds>(
                             std::chrono::system_clock::now().time_since_epoch()).count());
      }) {}

bool GameServices::isAvailable() const { return core_->settings.servicesAvailable; }

std::string GameServices::playerDescription() const {
    return core_->settings.playerName + (signedIn_ ? " (signed in)" : " (signed out)");
}

// Availability is tested first, so a signed-out player hears that the services are missing rather
// than being asked to sign in.
std::string GameServices::refusal() const {
    if (!isAvailable()) return "game services are not available";
    if (!signedIn_) return "the local player is not signed in";
    return "";
}

bool GameServices::knowsLeaderboard(const std::string& id) const {
    for (const auto& known : core_->settings.leaderboardIds)
        if (known == id) return true;
    return false;
}

// The flag and the error text move into the queued call, since the caller's locals are gone by the
// time it runs. Without a completion nothing is queued.
void GameServices::complete(Completion completed, bool success, std::string error) {
    if (completed) core_->post([completed = std::move(completed), success, error = std::move(error)] { completed(success, error); });
}

void GameServices::signIn(Completion completed) {
    if (!isAvailable()) return complete(std::move(completed), false, "game services are not available");
    // A player who is already signed in passes here even when the settings make sign-in fail.
    if (!signedIn_ && !core_->settings.signInSucceeds) return complete(std::move(completed), false, "sign-in was cancelled");
    // The player counts as signed in from the moment the game hears so.
    core_->post([this, completed = std::move(completed)] {
        signedIn_ = true;
        if (completed) completed(true, "");
    });
}

std::vector<LeaderboardEntry> GameServices::topEntries(const std::string& leaderboardId, LeaderboardTimeScope scope) const {
    // No date lies below the smallest value, so AllTime sets no limit.
    int64_t since = INT64_MIN;
    if (scope != LeaderboardTimeScope::AllTime) {
        const int64_t now = clock_();
        // Today starts at midnight UTC: for now = 200000 the remainder is 27200, giving 172800.
        // Week reaches back seven full days from this second, not to the start of a calendar week.
        since = scope == LeaderboardTimeScope::Today ? now - now % 86400 : now - 7 * 86400;
    }
    std::vector<LeaderboardEntry> entries;
    int rank = 0;
    // Ranks count from 1 in the store's order, so equal scores still get different ranks.
    for (const StoredScore& s : store_->bestScores(leaderboardId, core_->settings.leaderboardShownScores, since))
        entries.push_back({++rank, core_->settings.playerName, s.score, formatUtcDate(s.reportedAt)});
    return entries;
}

void GameServices::showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope, ViewClosed closed) {
    std::string error = refusal();
    if (error.empty() && !knowsLeaderboard(leaderboardId)) {
        logWarning("services: no leaderboard named '", leaderboardId, "'");
        error = "unknown leaderboard '" + leaderboardId + "'";
    }
    // A refused view still reports through closed, with the error; one that was shown passes empty
    // text when it is closed.
    if (!error.empty()) {
        if (closed) core_->post([closed = std::move(closed), error] { closed(error); });
        return;
    }
    ServiceOverlay view;
    view.kind = OverlayKind::Leaderboard;
    // Worded in the device's language, as the platform's own view is.
    const ServiceTexts& words = serviceTexts();
    view.title = words.leaderboardTitle;
    view.heading = scope == LeaderboardTimeScope::Today  ? words.today
                   : scope == LeaderboardTimeScope::Week ? words.thisWeek
                                                         : words.allTime;
    view.buttonText = words.leaderboardDone;
    view.emptyText = words.noScores;
    view.leaderboardId = leaderboardId;
    view.entries = topEntries(leaderboardId, scope);
    // Leaves 16 units (176 - 160) to the right edge and 32 (112 - 80) to the top.
    view.closeControl = {kServiceCanvasWidth - 176, kServiceCanvasHeight - 112, 160, 80};
    core_->pushOverlay(std::move(view), [this, closed = std::move(closed)](const ServiceOverlay&) {
        if (closed) core_->post([closed] { closed(""); });
    });
}

void GameServices::reportScore(const std::string& leaderboardId, int64_t score, Completion completed) {
    std::string error = refusal();
    if (error.empty() && !knowsLeaderboard(leaderboardId)) {
        logWarning("services: score reported to an unknown leaderboard '", leaderboardId, "'");
        error = "unknown leaderboard '" + leaderboardId + "'";
    }
    // The store is reached only while error is empty, so a refused report writes nothing. The
    // score is stored during this call; just the completion waits.
    if (error.empty() && !store_->addScore(leaderboardId, score, clock_(), core_->settings.leaderboardKeptScores))
        error = "the score could not be stored";
    complete(std::move(completed), error.empty(), error);
}

int GameServices::stepsToComplete(const std::string&) const { return core_->settings.achievementSteps; }

void GameServices::reportAchievementProgress(const std::string& achievementId, double percent, Completion completed) {
    std::string error = refusal();
    // The finite test is needed for NaN, which is not below 0 and would pass through std::min
    // unchanged.
    if (error.empty() && (achievementId.empty() || !std::isfinite(percent) || percent < 0)) {
        logWarning("services: bad achievement progress '", achievementId, "' ", percent, "%");
        error = "bad achievement progress";
    }
    // Steps past the last one complete the achievement, as on the phone.
    if (error.empty() && !store_->setProgress(achievementId, std::min(percent, 100.0))) error = "the progress could not be stored";
    complete(std::move(completed), error.empty(), error);
}

}  // namespace vt
