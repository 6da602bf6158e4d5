#pragma once
// The game-services manager: signs the local player in at start, opens the leaderboard
// "Leaderboard" (or, signed out, a one-button alert worded in Japanese, Turkish or English),
// reports scores and achievement progress only while signed in (dropped otherwise, never
// queued), and asks for the store review at most once per installation: "REVIEW" is stored as 1
// as soon as the request starts, whatever its outcome. It keeps no state of its own; the
// signed-in state belongs to the platform.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace velotrax {

class MCGameServicesManager : public vt::Behaviour {
public:
    MCGameServicesManager();
    std::string_view typeName() const override { return "MCGameServicesManager"; }

    static inline constexpr std::string_view kLeaderboardId = "Leaderboard";

    // The live manager; searches the loaded scenes, else creates "GameServices Manager" kept
    // across scenes.
    static MCGameServicesManager& Instance();
    static void resetProcessState();
    static inline vt::Ref<MCGameServicesManager> instance;

    void Init();
    bool IsAvailable() const;
    bool IsAuthenticated() const;
    void ShowLeaderboards();
    void ShowLeaderboard(const std::string& leaderboardId);
    void ReportScore(int32_t score);
    void ReportScoreWithGlobalID(const std::string& leaderboardId, int32_t score);
    void ReportProgressWithGlobalID(const std::string& achievementId, int32_t step);
    void AskForReview();
    vt::Routine RequestStoreReview();
};

}  // namespace velotrax
