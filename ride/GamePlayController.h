#pragma once
// The run controller. It places the selected bike on the road, spawns traffic 380 or 390 ahead
// of the bike (every 1 s and, independently, every 3 s) and coin groups 180 ahead (every 2 s),
// keeps the run-wide counters, and when the bike crashes stops the spawns and hands the run to
// the shell manager's game over 2 s of game time later, adding the run's coins to the stored
// coin total exactly once; a ride kit scene with its own end-of-run screen shows that instead.
// A scene left before the hand-over (restart, quit, closed window) banks the run as the
// controller goes, in whichever total the hand-over would have used, and still only once.
//
// The run's distance is kept here too: whole metres the bike has travelled since it was set up,
// brought up to date every frame until the crash.
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/signal.h"
#include "platform/core/template.h"

namespace velotrax {

class BIKECamera;
class MainManager;

class GamePlayController : public vt::Behaviour {
public:
    GamePlayController();
    std::string_view typeName() const override { return "GamePlayController"; }

    // Run-wide, surviving reloads of the ride scene.
    static inline int collectedCoinsCounts = 0;
    static inline int distanceTravelled = 0;
    static inline bool isGameEnded = false;
    // Counts the runs this process has started (one per controller start), so whoever credits a
    // run's coins elsewhere can tell a new run from the same one seen again.
    static inline int runSerial = 0;
    static void resetProcessState();

    // Designer values.
    std::vector<const vt::Template*> playerBIKEs;  // indexed by the shell's selected vehicle
    std::vector<const vt::Template*> trafficCars;  // at least two
    std::vector<float> trafficPositions;           // lane x; the last entry is never used
    std::vector<const vt::Template*> coinsParent;  // coin groups, at least one
    vt::Ref<BIKECamera> bikeScript;                // taken from the main camera when left empty
    // The ride kit's end-of-run screen. When set, the hand-over activates it instead of crediting
    // the shell's coin total and calling the shell's game over.
    vt::Ref<vt::SceneObject> endOfRunScreen;

    // Kept for itself.
    vt::Ref<vt::SceneObject> playerObj;
    int lastRandom = 0;
    float startPlayerBIKEPositionZ = 0;
    vt::Ref<MainManager> m_MainManager;

    // Replaces the bike by a fresh copy of the selected template.
    void SetupPlayer();
    // Adds one more set of the three repeating spawn schedules.
    void OnGameStart();

    void onEnabled() override;
    void onDisabled() override;
    void onStarted() override;
    void onFrame() override;
    void onDestroyed() override;

private:
    void onGameEnd();
    void gameEndMenuActive();
    void generateTrafficBIKEs();
    void generateCoins();
    void updateDistance();
    float bikeZ() const;
    // Banks a run whose hand-over will not run: the scene was left within 2 s of the crash.
    void bankUnhandedRun() const;

    vt::SubscriptionToken gameEndedToken_ = 0;
    // Between the crash and the hand-over; which of the two banks the run ends it.
    enum class PendingHandOver { None, Shell, EndOfRunScreen };
    PendingHandOver pendingHandOver_ = PendingHandOver::None;
};

}  // namespace velotrax
