#include "shell/MCLoadingManager.h"

#include "platform/core/engine.h"

namespace velotrax {

MCLoadingManager::MCLoadingManager() {
    expose("ShowText", &MCLoadingManager::ShowText);
    expose("FadeOut", &MCLoadingManager::FadeOut);
}

void MCLoadingManager::onStarted() {
    logoAnimator->play(panelFadeIn);
    schedule("FadeOut", 2.8f);
    schedule("ShowText", 0.5f);
}

void MCLoadingManager::ShowText() { textObject->setActive(true); }

void MCLoadingManager::FadeOut() {
    logoAnimator->play(panelFadeOut);
    startRoutine(GoNextScene(0.2f));
}

vt::Routine MCLoadingManager::GoNextScene(float delayTime) {
    co_await vt::waitSeconds(delayTime);
    loadingAnim->setActive(true);
    std::shared_ptr<const vt::SceneLoad> load = engine().loadSceneInBackground(nextScene);
    // The load replaces this scene, and so ends this routine, the frame after it is done.
    while (!load->isDone()) co_await vt::waitFrame();
}

}  // namespace velotrax
