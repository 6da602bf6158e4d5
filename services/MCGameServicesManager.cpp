/*
 * Forwards sign-in, leaderboard, score, achievement and review requests to the platform services
 * and logs what comes back. Availability and sign-in are asked afresh for each request instead of
 * being remembered, so a sign-in that completes late takes effect at the next call. Results arrive
 * in callbacks that carry their own copies of what they log. The review goes beyond plain
 * forwarding: AskForReview starts a routine that waits for two callbacks in turn.
 */
#include "services/MCGameServicesManager.h"

#include <memory>

#include "platform/core/device.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "platform/services/platform_services.h"
#include "shell/PrefsKeys.h"

namespace velotrax {

namespace {

const char* trueFalse(bool value) { return value ? "True" : "False"; }
// An empty error text is written as NULL, so that the log line shows plainly that there was none.
std::string errorOrNull(const std::string& error) { return error.empty() ? "NULL" : error; }

vt::PlatformServices& services() { return vt::engine().module<vt::PlatformServices>(); }

struct AlertTexts {
    const char* title;
    const char* message;
};

// The language has to match one of these names exactly; other values get the English texts. The
// returned pointers refer to string literals, which live as long as the program, so copying the
// struct is enough.
AlertTexts signedOutTexts(const std::string& language) {
    if (language == "Japanese") return {"Game Centerは利用できません", "プレーヤーがサインインしていません"};
    if (language == "Turkish") return {"Game Center hatası", "Oyuncu giriş yapmadı"};
    return {"Game Center Unavailable", "Player is not signed in"};
}

}  // namespace

MCGameServicesManager::MCGameServicesManager() {
    expose("Init", &MCGameServicesManager::Init);
    expose("ShowLeaderboards", &MCGameServicesManager::ShowLeaderboards);
    expose("AskForReview", &MCGameServicesManager::AskForReview);
}

MCGameServicesManager& MCGameServicesManager::Instance() {
    // A manager on its way out is passed over, so callers are not handed an object that is about
    // to vanish.
    if (MCGameServicesManager* live = instance.get(); live && !live->isBeingDestroyed()) return *live;
    vt::Engine& engine = vt::engine();
    if (MCGameServicesManager* found = engine.findBehaviour<MCGameServicesManager>()) {
        instance = found;
        return *found;
    }
    vt::SceneObject& holder = engine.createObject("GameServices Manager");
    MCGameServicesManager& created = holder.add<MCGameServicesManager>();
    holder.keepAcrossScenes();
    instance = created;
    return created;
}

void MCGameServicesManager::resetProcessState() { instance.reset(); }

bool MCGameServicesManager::IsAvailable() const { return services().gameServices().isAvailable(); }
bool MCGameServicesManager::IsAuthenticated() const { return services().gameServices().isSignedIn(); }

void MCGameServicesManager::Init() {
    const bool available = IsAvailable();
    const bool signedIn = IsAuthenticated();
    vt::logInfo("MCGameServicesManager isAvailable: ", trueFalse(available));
    vt::logInfo("MCGameServicesManager isAuthenticated: ", trueFalse(signedIn));
    // Sign-in is requested only when the service is there and nobody is signed in, so calling Init
    // again after a successful sign-in just logs the state.
    if (!available || signedIn) return;
    // The completion logs only: nothing here needs the manager to be alive when it arrives.
    services().gameServices().signIn([](bool success, const std::string& error) {
        if (success) {
            vt::logInfo("Sign-In Successfully");
            vt::logInfo("Local User Details : ", services().gameServices().playerDescription());
        } else {
            vt::logInfo("Sign-In Failed with error ", error);
        }
    });
}

void MCGameServicesManager::ShowLeaderboards() { ShowLeaderboard(std::string(kLeaderboardId)); }

void MCGameServicesManager::ShowLeaderboard(const std::string& leaderboardId) {
    // Both conditions have to hold; an unavailable service leads to the same alert as a missing
    // sign-in.
    if (IsAvailable() && IsAuthenticated()) {
        services().gameServices().showLeaderboard(leaderboardId, vt::LeaderboardTimeScope::AllTime,
                                                  [](const std::string& error) {
                                                      vt::logInfo("Leaderboard view dismissed.");
                                                      vt::logInfo("Error= ", errorOrNull(error), ".");
                                                  });
        return;
    }
    const AlertTexts texts = signedOutTexts(vt::deviceLanguage());
    services().alertDialogs().show(texts.title, texts.message, "OK", [](const std::string& button) {
        vt::logInfo("Alert dialog closed");
        vt::logInfo("ButtonPressed=", button);
    });
}

void MCGameServicesManager::ReportScore(int32_t score) { ReportScoreWithGlobalID(std::string(kLeaderboardId), score); }

void MCGameServicesManager::ReportScoreWithGlobalID(const std::string& leaderboardId, int32_t score) {
    if (!IsAvailable() || !IsAuthenticated()) return;
    // leaderboardId is a reference that may no longer be valid when the result arrives, so the
    // callback captures a copy of it along with the score.
    services().gameServices().reportScore(
        leaderboardId, static_cast<int64_t>(score), [leaderboardId, score](bool success, const std::string& error) {
            if (success) {
                vt::logInfo("Request to report score to leaderboard with GID= ", leaderboardId, " finished successfully.");
                vt::logInfo("New score= ", score, ".");
            } else {
                vt::logInfo("Request to report score to leaderboard with GID= ", leaderboardId, " failed.");
                vt::logInfo("Error= ", errorOrNull(error), ".");
            }
        });
}

void MCGameServicesManager::ReportProgressWithGlobalID(const std::string& achievementId, int32_t step) {
    if (!IsAvailable() || !IsAuthenticated()) return;
    vt::GameServices& games = services().gameServices();
    // Both counts become floating point before the division; in whole numbers 3 of 4 steps would
    // give 0 instead of 0.75. Multiplied by 100, this reports 75.0.
    const double percent = static_cast<double>(step) / static_cast<double>(games.stepsToComplete(achievementId)) * 100.0;
    games.reportAchievementProgress(
        achievementId, percent, [achievementId, percent](bool success, const std::string& error) {
            if (success) {
                vt::logInfo("Request to report progress of achievement with GID= ", achievementId,
                            " finished successfully.");
                vt::logInfo("Percentage completed= ", percent, ".");
            } else {
                vt::logInfo("Request to report progress of achievement with GID= ", achievementId, " failed.");
                vt::logInfo("Error= ", errorOrNull(error), ".");
            }
        });
}

void MCGameServicesManager::AskForReview() {
    vt::PreferencesStore& prefs = engine().module<vt::Preferences>().store();
    // An absent key reads as 0 and lets the request through; once the write below has been made,
    // later calls stop here.
    if (prefs.getInt(PrefsKeys::REVIEW, 0) != 0) return;
    // Starting the routine does not wait for the review to finish, so the mark is stored while the
    // request may still be pending.
    startRoutine(RequestStoreReview());
    prefs.setInt(PrefsKeys::REVIEW, 1);
}

vt::Routine MCGameServicesManager::RequestStoreReview() {
    // Shared with the completions, which may arrive after this routine has ended.
    struct Progress {
        bool requestDone = false;
        vt::ReviewRequestResult result;
        bool launchDone = false;
    };
    // Each callback holds a share of this block. If the routine is ended while it waits, its own
    // share goes, and a late callback still writes to valid memory.
    auto progress = std::make_shared<Progress>();
    // The waits are named locals capturing a plain pointer: GCC 12 destroys the captures of a
    // temporary inside co_await twice when the routine is ended while it waits.
    Progress* state = progress.get();
    vt::ReviewService& review = services().reviewService();
    review.requestReviewFlow([progress](const vt::ReviewRequestResult& result) {
        // The result is stored before the flag is raised, so it is complete by the time the wait
        // on requestDone ends.
        progress->result = result;
        progress->requestDone = true;
    });
    const vt::WaitUntil requested = vt::waitUntil([state] { return state->requestDone; });
    co_await requested;
    // A non-zero code ends the routine without launching the review, since the launch needs the
    // info that a successful request delivers.
    if (state->result.errorCode != 0) co_return;
    review.launchReviewFlow(state->result.info, [progress] { progress->launchDone = true; });
    // The plain pointer stays valid through both waits because the local progress keeps its share
    // for as long as the routine lives.
    const vt::WaitUntil launched = vt::waitUntil([state] { return state->launchDone; });
    co_await launched;
}

}  // namespace velotrax
