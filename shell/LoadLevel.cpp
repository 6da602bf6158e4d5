/*
 * Gives each fixed scene name its own method, exposed under the same name so that it can be called
 * by string.
 */
#include "shell/LoadLevel.h"

#include "platform/core/engine.h"

namespace velotrax {

LoadLevel::LoadLevel() {
    expose("LoadPlay", &LoadLevel::LoadPlay);
    expose("LoadStage", &LoadLevel::LoadStage);
    expose("LoadTitle", &LoadLevel::LoadTitle);
    expose("LoadEndpopup", &LoadLevel::LoadEndpopup);
    expose("LoadAnimation", &LoadLevel::LoadAnimation);
}

void LoadLevel::LoadPlay() { engine().loadScene("02_Play"); }
void LoadLevel::LoadStage() { engine().loadScene("03_Stage"); }

void LoadLevel::LoadTitle() {
    // The other loads leave the time scale alone; here a scale of 0 left by a pause must not stay
    // in force on the title.
    engine().time().timeScale = 1;
    engine().loadScene("01_Title");
}

void LoadLevel::LoadEndpopup() { engine().loadScene("04_Endpopup"); }
void LoadLevel::LoadAnimation() { engine().loadScene("05_Animation"); }

}  // namespace velotrax
