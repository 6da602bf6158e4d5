#pragma once
// The stand-in for the phone's game services: the local player's sign-in, leaderboards kept in
// a LeaderboardStore, the leaderboard view as an overlay, score reports and achievement progress.
// Whether the services exist and whether sign-in works are settings. Every completion runs at the
// next frame; a caller whose completion captures an object keeps it alive or checks a handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/leaderboard_store.h"
#include "platform/services/service_overlay.h"

namespace vt {

namespace detail { class ServiceCore; }

enum class LeaderboardTimeScope { Today = 0, Week = 1, AllTime = 2 };

class GameServices {
public:
    using Completion = std::function<void(bool success, const std::string& error)>;
    using ViewClosed = std::function<void(const std::string& error)>;  // empty: no error
    // Seconds since 1970-01-01 UTC; the stand-in dates scores with it.
    using Clock = std::function<int64_t()>;

    GameServices(std::shared_ptr<detail::ServiceCore> core, LeaderboardStore& store);

    bool isAvailable() const;
    bool isSignedIn() const { return signedIn_; }
    // Completes with success at once when already signed in.
    void signIn(Completion completed);
    // A printable description of the local player.
    std::string playerDescription() const;

    // Signed in: an overlay lists the board's best scores for the scope until it is closed.
    // Otherwise the view closes at once with an error and nothing is shown.
    void showLeaderboard(const std::string& leaderboardId, LeaderboardTimeScope scope, ViewClosed closed);
    void reportScore(const std::string& leaderboardId, int64_t score, Completion completed);
    int stepsToComplete(const std::string& achievementId) const;
    // percent from 0; above 100 counts as 100.
    void reportAchievementProgress(const std::string& achievementId, double percent, Completion completed);

    // What was stored, best first (for the renderer and tests).
    std::vector<LeaderboardEntry> topEntries(const std::string& leaderboardId, LeaderboardTimeScope scope) const;
    double achievementProgress(const std::string& achievementId) const { return store_->progress(achievementId); }

    void setClock(Clock clock) { clock_ = std::move(clock); }
    void setStore(LeaderboardStore& store) { store_ = &store; }

private:
    // Why a request cannot go through now, or empty.
    std::string refusal() const;
    bool knowsLeaderboard(const std::string& id) const;
    void complete(Completion completed, bool success, std::string error);

    std::shared_ptr<detail::ServiceCore> core_;
    LeaderboardStore* store_;
    Clock clock_;
    bool signedIn_ = false;
};

// "YYYY-MM-DD" in UTC.
std::string formatUtcDate(int64_t secondsSince1970);

}  // namespace vt
