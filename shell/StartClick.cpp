/*
 * Switches the screen from title to run in one click: title objects go off, run objects come on,
 * and the time scale is set to 1 before StartGame is called.
 */
#include "shell/StartClick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void StartClick::OnClick() {
    vt::logInfo("Start Click");
    MainManager& mm = *m_MainManager;
    mm.m_Black->setActive(false);
    mm.m_Title->setActive(false);
    mm.m_Penguin->setActive(false);
    mm.m_Infopopup->setActive(false);
    mm.btnStart->setActive(false);
    mm.btnSettings->setActive(false);
    mm.btnItems->setActive(false);
    mm.btnPause->setActive(true);
    mm.m_ScoreObject->setActive(true);
    mm.m_CoinObject->setActive(true);
    engine().time().timeScale = 1;
    mm.StartGame();
}

}  // namespace velotrax
