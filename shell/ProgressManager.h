#pragma once
// Five bars that fill and empty forever, each at its own pace: every frame a bar at (or below)
// 0.01 starts a tween of its value to 1 and a bar at exactly 1 starts one back to 0.01. A bar
// anywhere in between is left alone.
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/handle.h"

namespace vt { class Slider; }

namespace velotrax {

class ProgressManager : public vt::Behaviour {
public:
    std::string_view typeName() const override { return "ProgressManager"; }

    vt::Ref<vt::SceneObject> greenBar;
    vt::Ref<vt::SceneObject> yellowBar;
    vt::Ref<vt::SceneObject> redBar;
    vt::Ref<vt::SceneObject> orangeBar;
    vt::Ref<vt::SceneObject> loadingBar;

    void onCreated() override;
    void onFrame() override;

private:
    vt::Ref<vt::Slider> greenbarTimer;
    vt::Ref<vt::Slider> yellowbarTimer;
    vt::Ref<vt::Slider> redbarTimer;
    vt::Ref<vt::Slider> orangebarTimer;
    vt::Ref<vt::Slider> loadingbarTimer;
};

}  // namespace velotrax
