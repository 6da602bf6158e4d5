#pragma once
// The maker's logo screen: plays "Panel Open" on the logo animator, shows the caption at 0.5 s,
// plays "Panel Close" at 2.8 s and at 3.0 s shows the loading animation and loads "Game" in the
// background, waiting frame by frame until the load reports done. All times are game time, so a
// time scale of 0 holds the logo where it is.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"
#include "platform/core/routine.h"
#include "platform/ui/state_animation.h"

namespace vt { class SceneLoad; }

namespace velotrax {

class MCLoadingManager : public vt::Behaviour {
public:
    MCLoadingManager();
    std::string_view typeName() const override { return "MCLoadingManager"; }

    vt::Ref<vt::StateAnimation> logoAnimator;
    vt::Ref<vt::SceneObject> textObject;
    vt::Ref<vt::SceneObject> loadingAnim;

    void onStarted() override;
    void ShowText();
    void FadeOut();
    vt::Routine GoNextScene(float delayTime);

private:
    std::string panelFadeIn = "Panel Open";
    std::string panelFadeOut = "Panel Close";
    std::string nextScene = "Game";
};

}  // namespace velotrax
