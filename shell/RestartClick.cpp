#include "shell/RestartClick.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "shell/MainManager.h"

namespace velotrax {

void RestartClick::OnClick() {
    vt::logInfo("Restart Click");
    MainManager& mm = *m_MainManager;
    mm.HideRectAd();
    mm.ShowBanner();
    // The load happens at the start of the next frame, so this scene's manager still takes the
    // full-screen request.
    engine().loadScene("Game");
    mm.ShowFullAd();
}

}  // namespace velotrax
