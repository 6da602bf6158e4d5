/*
 * Hides the items panel and brings back the title group, reversing the swap ItemsClick makes.
 */
#include "shell/ItemsCloseClick.h"

#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void ItemsCloseClick::OnClick() {
    vt::logInfo("Items Close Click");
    MainManager& mm = *m_MainManager;
    mm.m_Items->setActive(false);
    setTitleGroupActive(mm, true);
}

}  // namespace velotrax
