#include "shell/SettingsCloseClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void SettingsCloseClick::OnClick() {
    vt::logInfo("Settings Close Click");
    MainManager& mm = *m_MainManager;
    mm.m_Settings->setActive(false);
    mm.m_Title->setActive(true);
    mm.m_Penguin->setActive(true);
    mm.m_Infopopup->setActive(true);
    mm.btnStart->setActive(true);
    mm.btnSettings->setActive(true);
}

}  // namespace velotrax
