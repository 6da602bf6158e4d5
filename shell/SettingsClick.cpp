#include "shell/SettingsClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void SettingsClick::OnClick() {
    vt::logInfo("Settings Click");
    MainManager& mm = *m_MainManager;
    mm.m_Settings->setActive(true);
    mm.m_Title->setActive(false);
    mm.m_Penguin->setActive(false);
    mm.m_Infopopup->setActive(false);
    mm.btnStart->setActive(false);
    mm.btnSettings->setActive(false);
}

}  // namespace velotrax
