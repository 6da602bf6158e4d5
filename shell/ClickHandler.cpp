#include "shell/ClickHandler.h"

#include "shell/MainManager.h"

namespace velotrax {

ClickHandler::ClickHandler() { expose("OnClick", &ClickHandler::clicked); }

void ClickHandler::onStarted() { m_MainManager = MainManager::Instance(); }

void ClickHandler::clicked() {
    if (!m_MainManager) m_MainManager = MainManager::Instance();
    OnClick();
}

}  // namespace velotrax
