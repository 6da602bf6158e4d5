/*
 * Puts a manager check in front of each subclass's OnClick and holds the title group switch that
 * the panels share.
 */
#include "shell/ClickHandler.h"

#include "shell/MainManager.h"

namespace velotrax {

// Bound to clicked, not to the virtual OnClick, so a click by name cannot skip the manager check.
ClickHandler::ClickHandler() { expose("OnClick", &ClickHandler::clicked); }

void ClickHandler::onStarted() { m_MainManager = MainManager::Instance(); }

void ClickHandler::clicked() {
    if (!m_MainManager) m_MainManager = MainManager::Instance();
    OnClick();
}

void setTitleGroupActive(MainManager& manager, bool active) {
    manager.m_Title->setActive(active);
    manager.m_Penguin->setActive(active);
    manager.m_Infopopup->setActive(active);
    manager.btnStart->setActive(active);
    manager.btnSettings->setActive(active);
}

}  // namespace velotrax
