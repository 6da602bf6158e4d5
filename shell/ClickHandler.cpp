#include "shell/ClickHandler.h"

#include "shell/MainManager.h"

namespace velotrax {

ClickHandler::ClickHandler() { expose("OnClick", &ClickHandler::OnClick); }

void ClickHandler::onStarted() { m_MainManager = MainManager::Instance(); }

}  // namespace velotrax
