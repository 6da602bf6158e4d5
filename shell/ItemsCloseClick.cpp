#include "shell/ItemsCloseClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void ItemsCloseClick::OnClick() {
    vt::logInfo("Items Close Click");
    MainManager& mm = *m_MainManager;
    mm.m_Items->setActive(false);
    mm.m_Title->setActive(true);
    mm.m_Penguin->setActive(true);
    mm.m_Infopopup->setActive(true);
    mm.btnStart->setActive(true);
    mm.btnSettings->setActive(true);
}

}  // namespace velotrax
