/*
 * Sorts a first scene into its flow, decides when a run is over, and formats stored figures for
 * the result line. RunEnd keeps the crash and its time, which observe records once; the time limit
 * in endScreenDone counts from there, so it can't run out unless observe has been called.
 */
#include "app/game_flow.h"

#include <cmath>
#include <cstdio>

#include "content/ride_values.h"
#include "menus/BIKESelection.h"
#include "platform/core/log.h"
#include "platform/prefs/preferences.h"
#include "ride/GamePlayController.h"
#include "ride_ui/EndScoreDisplayer.h"
#include "shell/PrefsKeys.h"

namespace velotrax::app {

Flow flowOf(std::string_view firstScene) {
    if (firstScene == "Splash" || firstScene == "MainMenu") return Flow::RideKit;
    if (content::isRideScene(firstScene)) return Flow::Ride;
    return Flow::Shell;
}

void RunEnd::observe(vt::Engine& engine) {
    // Later calls return here, so the crash time stays that of the first step that saw the end.
    if (crashed_ || !GamePlayController::isGameEnded) return;
    crashed_ = true;
    crashTime_ = engine.time().gameTime;
}

bool RunEnd::endScreenDone(vt::Engine& engine) const {
    if (const EndScoreDisplayer* screen = engine.findBehaviour<EndScoreDisplayer>(); screen && screen->buttonsIn())
        return true;
    // With a crash at 10 s of game time this turns true at 18.1 s (2.1 + 6.0).
    return crashed_ && engine.time().gameTime - crashTime_ >= kHandOverWait + kEndScreenWait;
}

std::string rideKitFields(vt::Engine& engine) {
    const vt::PreferencesStore& store = engine.module<vt::Preferences>().store();
    const float best = store.getFloat(PrefsKeys::BestDistance);
    char bestText[32] = "null";
    // Nine significant digits are enough to read the same float back.
    if (std::isfinite(best)) std::snprintf(bestText, sizeof bestText, "%.9g", double(best));
    else vt::logWarning("Result line: the stored \"BestDistance\" is not a number; reported as null");
    char buf[160];
    std::snprintf(buf, sizeof buf, ",\"total_coins\":%d,\"best_distance\":%s,\"bike\":%d",
                  store.getInt(PrefsKeys::TotalCoins), bestText, BIKESelection::chosenBike(store));
    return buf;
}

}  // namespace velotrax::app
