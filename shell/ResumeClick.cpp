/*
 * Puts back what PauseClick changed on the shared manager, including a time scale of exactly 1,
 * whatever it was before the pause.
 */
#include "shell/ResumeClick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void ResumeClick::OnClick() {
    vt::logInfo("Resume Click");
    MainManager& mm = *m_MainManager;
    engine().time().timeScale = 1;
    mm.HideRectAd();
    mm.ShowBanner();
    mm.m_Black->setActive(false);
    mm.btnPlay->setActive(false);
    mm.btnReplay->setActive(false);
    mm.btnPause->setActive(true);
}

}  // namespace velotrax
