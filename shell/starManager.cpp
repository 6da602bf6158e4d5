/*
 * Exposes both reveal methods by name so that onStarted can schedule them; the strings must match
 * in both places.
 */
#include "shell/starManager.h"

namespace velotrax {

starManager::starManager() {
    expose("StarObj01", &starManager::StarObj01);
    expose("StarObj02", &starManager::StarObj02);
}

void starManager::onStarted() {
    schedule("StarObj01", 0.3f);
    schedule("StarObj02", 0.5f);
}

void starManager::StarObj01() { starObj01->setActive(true); }
void starManager::StarObj02() { starObj02->setActive(true); }

}  // namespace velotrax
