/*
 * Opens the panel and hides the title group through a helper that SettingsCloseClick calls with
 * true.
 */
#include "shell/SettingsClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void SettingsClick::OnClick() {
    vt::logInfo("Settings Click");
    MainManager& mm = *m_MainManager;
    mm.m_Settings->setActive(true);
    setTitleGroupActive(mm, false);
}

}  // namespace velotrax
