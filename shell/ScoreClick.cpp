/*
 * Passes the click straight to the game services manager; no shell widget changes.
 */
#include "shell/ScoreClick.h"

#include "platform/core/log.h"
#include "services/MCGameServicesManager.h"

namespace velotrax {

void ScoreClick::OnClick() {
    vt::logInfo("Score Click");
    MCGameServicesManager::Instance().ShowLeaderboards();
}

}  // namespace velotrax
