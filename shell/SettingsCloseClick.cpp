/*
 * Mirrors SettingsClick with both flags reversed, so the panel and title group swap back.
 */
#include "shell/SettingsCloseClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void SettingsCloseClick::OnClick() {
    vt::logInfo("Settings Close Click");
    MainManager& mm = *m_MainManager;
    mm.m_Settings->setActive(false);
    setTitleGroupActive(mm, true);
}

}  // namespace velotrax
