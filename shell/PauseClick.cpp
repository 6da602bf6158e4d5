/*
 * Moves the shared manager's widgets, adverts and clock into the paused state; ResumeClick
 * reverses each of these steps, so change the two together.
 */
#include "shell/PauseClick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void PauseClick::OnClick() {
    vt::logInfo("Pause Click");
    MainManager& mm = *m_MainManager;
    mm.HideBanner();
    mm.ShowRectangleAd();
    engine().time().timeScale = 0;
    mm.m_Black->setActive(true);
    mm.btnPlay->setActive(true);
    mm.btnReplay->setActive(true);
    mm.btnPause->setActive(false);
}

}  // namespace velotrax
